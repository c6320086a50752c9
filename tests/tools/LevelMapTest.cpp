// The shapes a top view of a level draws, worked out from a loaded level: each piece's role,
// reach, sweep circle and carry or glide end as the pieces describe themselves, and where a
// map picture's columns put a point of track.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/ComponentType.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/EngineHarness.h"
#include "support/FixtureLevel.h"
#include "support/ShippedLevels.h"
#include "tools/LevelMap.h"
#include "tools/LevelPieces.h"
#include "tools/MapLayout.h"

namespace {

std::string at(const std::string& templ, float x, float z) {
  return R"(, { "template": "templates/)" + templ + R"(.json", "parent": "level", "position": [)" + std::to_string(x) +
         ", 0, " + std::to_string(z) + "] }";
}

class LevelMapTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string text =
        testsupport::levelWith(at("coin", 2, 10) + at("ice_slide", 0, 20) + at("rot_y", 0, 40) +
                               at("lava_block", 0, 60) + at("lava_puddle", 1.5f, 78) + at("box_slider", 0, 88));
    std::string error;
    auto data = fb::SceneData::parseText(text, "data/levels/fixture.json", error);
    ASSERT_TRUE(data) << error;
    std::vector<fb::SceneObject*> roots;
    ASSERT_TRUE(data->build(*h.engine, h.engine->startEmptyScene("Fixture"), roots, error)) << error;
    level = roots[0];
  }

  testsupport::EngineHarness h;
  fb::SceneObject* level = nullptr;
};

TEST_F(LevelMapTest, EachPieceShowsTheReachSweepAndEndItsDescriptionGives) {
  const LevelMap map = LevelMap::Of(*level);
  const std::vector<LevelPiece> pieces = LevelPieces::Read(*level);
  ASSERT_EQ(map.pieces().size(), pieces.size());

  // The fixture's ground, 6 wide from -5 to 112, is the track and no piece.
  ASSERT_EQ(map.track().size(), 1u);
  EXPECT_NEAR(map.track()[0].minX, -3.0f, 1e-4f);
  EXPECT_NEAR(map.track()[0].maxX, 3.0f, 1e-4f);
  EXPECT_NEAR(map.track()[0].nearZ, -5.0f, 1e-4f);
  EXPECT_NEAR(map.track()[0].farZ, 112.0f, 1e-4f);

  struct Expected {
    const char* kind;
    LevelMap::Role role;
  };
  const Expected expected[] = {
      {"finish line", LevelMap::Role::Finish}, {"coin", LevelMap::Role::Coin},
      {"ice slide", LevelMap::Role::Obstacle}, {"sweeper", LevelMap::Role::Hazard},
      {"lava block", LevelMap::Role::Hazard},  {"lava puddle", LevelMap::Role::Hazard},
      {"sliding box", LevelMap::Role::Hazard},
  };
  ASSERT_EQ(map.pieces().size(), std::size(expected));
  for (size_t i = 0; i < map.pieces().size(); ++i) {
    const LevelMap::Piece& m = map.pieces()[i];
    const LevelPiece& p = pieces[i];
    SCOPED_TRACE(p.info->kind);
    EXPECT_EQ(p.info->kind, expected[i].kind);
    EXPECT_EQ(m.role, expected[i].role);
    // Every piece's stretch of track is the one the level rules read.
    EXPECT_EQ(m.reach.nearZ, p.nearZ);
    EXPECT_EQ(m.reach.farZ, p.farZ);
    EXPECT_EQ(m.sweeps, p.sweepReach > 0);
    EXPECT_EQ(m.moves, p.carries || p.glides);
    EXPECT_EQ(m.patrols, p.patrols);
    // The whole map takes every reach in.
    EXPECT_LE(map.bounds().nearZ, m.reach.nearZ);
    EXPECT_GE(map.bounds().farZ, m.reach.farZ);
  }

  const LevelMap::Piece& slide = map.pieces()[2];
  EXPECT_TRUE(slide.glides);
  EXPECT_EQ(slide.moveFrom, fb::Vec2(0.0f, 20.0f));
  EXPECT_EQ(slide.moveTo.y, pieces[2].glideEnd);
  EXPECT_GT(slide.moveTo.y, slide.moveFrom.y) << "a glide ends down the track";

  const LevelMap::Piece& sweeper = map.pieces()[3];
  EXPECT_EQ(sweeper.sweepCentre, fb::Vec2(pieces[3].sweepCentre.x, pieces[3].sweepCentre.z));
  EXPECT_EQ(sweeper.sweepRadius, pieces[3].sweepReach);
  EXPECT_NEAR(sweeper.reach.nearZ, sweeper.sweepCentre.y - sweeper.sweepRadius, 1e-4f);
  EXPECT_NEAR(sweeper.reach.maxX, sweeper.sweepCentre.x + sweeper.sweepRadius, 1e-4f);
  // A view wide enough for the whole circle, on either side of the track.
  EXPECT_GE(map.halfWidth(), std::fabs(sweeper.sweepCentre.x) + sweeper.sweepRadius);

  const LevelMap::Piece& block = map.pieces()[4];
  EXPECT_FALSE(block.glides);
  EXPECT_EQ(block.moveFrom, fb::Vec2(0.0f, 60.0f));
  EXPECT_EQ(block.moveTo, fb::Vec2(pieces[4].carriedTo.x, pieces[4].carriedTo.z));
  EXPECT_EQ(block.reach.farZ, block.moveTo.y) << "a carry reaches to where it puts the runner down";

  const LevelMap::Piece& puddle = map.pieces()[5];
  EXPECT_GT(puddle.reach.minX, 0.0f) << "a puddle placed right of the centre line takes only its side";
  EXPECT_LT(puddle.reach.minX, 1.5f);
  EXPECT_GT(puddle.reach.maxX, 1.5f);

  // A sliding box stands at one end of its patrol at the start; the map shows all of it.
  const LevelMap::Piece& box = map.pieces()[6];
  ASSERT_TRUE(box.patrols);
  EXPECT_EQ(box.patrol.minX, pieces[6].patrolMinX);
  EXPECT_EQ(box.patrol.maxX, pieces[6].patrolMaxX);
  EXPECT_LE(box.patrol.minX, box.reach.minX);
  EXPECT_GE(box.patrol.maxX, box.reach.maxX);
  EXPECT_GT(box.patrol.maxX - box.patrol.minX, box.reach.maxX - box.reach.minX + 1.0f) << "it slides across";
  EXPECT_EQ(box.patrol.nearZ, box.reach.nearZ);
  for (size_t i = 0; i + 1 < map.pieces().size(); ++i) EXPECT_FALSE(map.pieces()[i].patrols);
}

TEST_F(LevelMapTest, TheLayoutPutsEachPointOfTrackInOneColumnWithTheRunnerGoingUp) {
  const LevelMap map = LevelMap::Of(*level);
  const MapLayout layout(map);
  const auto& columns = layout.columns();
  ASSERT_EQ(columns.size(), 2u) << "117 units of track in columns of at most " << MapLayout::kColumnLength;
  // Two even columns in whole marks rather than a long one and a stub.
  EXPECT_EQ(layout.columnLength(), 60.0f);
  EXPECT_EQ(columns.front().nearZ, -5.0f) << "from where the track begins";
  EXPECT_LE(columns.front().nearZ, map.bounds().nearZ);
  EXPECT_GE(columns.back().farZ, map.bounds().farZ);
  for (size_t i = 0; i + 1 < columns.size(); ++i) {
    EXPECT_EQ(columns[i].farZ, columns[i + 1].nearZ) << "no track left out between columns";
    EXPECT_LT(columns[i].left + columns[i].width, columns[i + 1].left) << "side by side, first on the left";
  }
  EXPECT_LE(columns.back().left + columns.back().width, layout.legendLeft());
  EXPECT_LE(layout.legendLeft() + MapLayout::kLegendWidth, layout.width());
  EXPECT_EQ(columns.front().width, static_cast<int>(std::lround(2 * map.halfWidth() * MapLayout::kPixelsPerUnit)));

  struct Case {
    float x, z;
    int column;  // -1: shown nowhere
  };
  const float start = columns.front().nearZ;
  const float side = layout.halfWidth();
  const Case cases[] = {
      {0, start, 0},
      {0, start + layout.columnLength() - 0.01f, 0},
      {0, start + layout.columnLength(), 1},
      {-side + 0.01f, 50, 0},
      {side - 0.01f, 105, 1},
      {side + 0.5f, 50, -1},
      {0, start - 1, -1},
      {0, columns.back().farZ + 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " z " + std::to_string(c.z));
    EXPECT_EQ(layout.columnOf(c.x, c.z), c.column);
    const fb::Vec2 px = layout.pixelOf(c.x, c.z);
    if (c.column < 0) {
      EXPECT_EQ(px, fb::Vec2(-1.0f));
      continue;
    }
    const MapLayout::Column& col = columns[static_cast<size_t>(c.column)];
    EXPECT_GE(px.x, col.left);
    EXPECT_LE(px.x, col.left + col.width);
    EXPECT_GE(px.y, col.top);
    EXPECT_LE(px.y, col.top + col.height);
    // One unit further along is one step of the scale up the picture; one to the right, one
    // step right.
    if (layout.columnOf(c.x, c.z + 1) == c.column) {
      EXPECT_NEAR(layout.pixelOf(c.x, c.z + 1).y, px.y - MapLayout::kPixelsPerUnit, 1e-3f);
    }
    if (layout.columnOf(c.x + 1, c.z) == c.column) {
      EXPECT_NEAR(layout.pixelOf(c.x + 1, c.z).x, px.x + MapLayout::kPixelsPerUnit, 1e-3f);
    }
  }
}

// Every level of the game's lists on one map picture of a sensible size, with nothing that
// kills or carries cut off at a column's side and every end inside a column.
TEST(LevelMapOfEveryLevel, ShowsEveryHazardWholeOnAPictureOfASensibleSize) {
  testsupport::EngineHarness h;
  // Any GPU draws this much in one picture; more would not be read whole anyway.
  constexpr int kLargestSide = 4096;
  for (const std::string& path : testsupport::shippedLevels().all()) {
    SCOPED_TRACE(path);
    std::string error;
    const fb::Prefab prefab = h.engine->loadPrefab(path, error);
    ASSERT_TRUE(prefab) << error;
    fb::Scene& scene = h.engine->startEmptyScene("Map");
    const fb::SceneObject* level = scene.instantiate(*prefab.root, fb::Vec3(0.0f), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(level, nullptr);
    const LevelMap map = LevelMap::Of(*level);
    const MapLayout layout(map);
    EXPECT_LE(layout.width(), kLargestSide);
    EXPECT_LE(layout.height(), kLargestSide);
    ASSERT_FALSE(map.track().empty());
    int hazards = 0;
    for (const LevelMap::Piece& p : map.pieces()) {
      SCOPED_TRACE(p.piece.info->kind + " at z " + std::to_string(p.piece.place.z));
      if (p.role == LevelMap::Role::Hazard) {
        ++hazards;
        EXPECT_LE(std::max(std::fabs(p.reach.minX), std::fabs(p.reach.maxX)), layout.halfWidth());
        EXPECT_GE(layout.columnOf(0.5f * (p.reach.minX + p.reach.maxX), p.reach.nearZ), 0);
        EXPECT_GE(layout.columnOf(0.5f * (p.reach.minX + p.reach.maxX), p.reach.farZ - 1e-3f), 0);
      }
      if (p.patrols) {
        EXPECT_LE(std::max(std::fabs(p.patrol.minX), std::fabs(p.patrol.maxX)), layout.halfWidth());
      }
      if (p.moves) {
        EXPECT_GE(layout.columnOf(p.moveTo.x, p.moveTo.y), 0) << "where it puts the runner down";
      }
    }
    EXPECT_GT(hazards, 0);
  }
}

}  // namespace
