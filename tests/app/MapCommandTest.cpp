// `frostbeam --map` on a small fixture level, with no display: the picture it writes shows the
// track's colour where the track is, the pieces' marks where the level file puts them, the
// autoplay's path, and nothing where nothing is. Where each thing should be comes from the
// map's model of the same level in this process; the colours from the picture's key.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MapPicture.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "support/EngineHarness.h"
#include "support/GameRun.h"
#include "support/Screenshot.h"
#include "support/TestFiles.h"
#include "tools/LevelMap.h"
#include "tools/MapLayout.h"

namespace {

namespace fs = std::filesystem;

// A green track 6 wide from -5 to 115: a sweeper, a lava block that carries, a puddle right
// of the centre line and the finish.
constexpr const char* kFixture = R"({ "objects": [ { "id": "level", "name": "Level" },
  { "id": "ground", "name": "Ground", "parent": "level", "tag": "Ground", "position": [0, -0.5, 55], "scale": [6, 1, 120],
    "components": [ { "type": "MeshRenderer", "mesh": "Cube", "material": { "color": [0.2, 0.75, 0.3, 1] } },
                    { "type": "BoxCollider" } ] },
  { "template": "templates/rot_y.json", "parent": "level", "position": [0, 0, 40] },
  { "template": "templates/lava_block.json", "parent": "level", "position": [0, 0, 60] },
  { "template": "templates/lava_puddle.json", "parent": "level", "position": [1.5, 0, 78] },
  { "template": "templates/finish_line.json", "parent": "level", "position": [0, 0, 95] }
] })";

using MapRun = testsupport::BinaryRun;

// The game's data with one more level: every entry linked, the fixture beside the levels.
std::string dataWithFixture(const testsupport::TempDir& dir) {
  const fs::path data = testsupport::linkGameData(dir);
  testsupport::writeFile((data / "levels" / "map_fixture.json").string(), kFixture);
  testsupport::writeFile((data / "levels" / "no_track.json").string(),
                         R"({ "objects": [ { "id": "level", "name": "Level" } ] })");
  return data.string();
}

// No display: the map needs none. llvmpipe takes a thread per core unless told otherwise.
MapRun map(const testsupport::TempDir& dir, const std::string& args) {
  return testsupport::runBinary(dir, args, "env -u DISPLAY -u WAYLAND_DISPLAY LP_NUM_THREADS=2");
}

bool near(fb::Vec3 a, fb::Vec3 b, float tolerance) { return testsupport::maxDifference(a, b) <= tolerance; }

TEST(MapCommand, ThePictureShowsTheTrackAndEachPieceWhereTheLevelPutsThem) {
  testsupport::TempDir dir;
  const std::string data = dataWithFixture(dir);
  const MapRun r =
      map(dir, "--data '" + data + "' --map levels/map_fixture.json '" + dir.file("map.png") + "' --seed 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("map.png"), std::string::npos) << r.out;
  const testsupport::Png png = testsupport::readPng(dir.file("map.png"));

  // The same level's model, here.
  testsupport::EngineHarness h;
  std::string error;
  auto scene = fb::SceneData::parseText(kFixture, "data/levels/map_fixture.json", error);
  ASSERT_TRUE(scene) << error;
  std::vector<fb::SceneObject*> roots;
  ASSERT_TRUE(scene->build(*h.engine, h.engine->startEmptyScene("Fixture"), roots, error)) << error;
  const LevelMap model = LevelMap::Of(*roots[0]);
  const MapLayout layout(model);
  ASSERT_EQ(png.width, layout.width());
  ASSERT_EQ(png.height, layout.height());
  const auto pixel = [&](float x, float z) {
    const fb::Vec2 p = layout.pixelOf(x, z);
    EXPECT_GE(p.x, 0.0f) << "x " << x << " z " << z << " is on no column";
    return png.at(static_cast<int>(p.x), png.height - 1 - static_cast<int>(p.y));
  };
  const auto green = [](fb::Vec3 c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };

  // Track where the track is and nothing else, off the track nothing: the column's own colour.
  struct Spot {
    float x, z;
    bool track;
  };
  const Spot spots[] = {{-2, 10, true},  {2, 10, true},  {-2, 52, true}, {2, 88, true},   {2, 105, true},
                        {-6, 10, false}, {6, 52, false}, {6, 88, false}, {-6, 110, false}};
  for (const Spot& s : spots) {
    SCOPED_TRACE("x " + std::to_string(s.x) + " z " + std::to_string(s.z));
    const fb::Vec3 c = pixel(s.x, s.z);
    if (s.track)
      EXPECT_TRUE(green(c)) << c.r << " " << c.g << " " << c.b;
    else
      EXPECT_TRUE(near(c, MapPicture::kOffTrack, 0.03f)) << c.r << " " << c.g << " " << c.b;
  }

  ASSERT_EQ(model.pieces().size(), 4u);
  // The sweeper's circle shades what lies under it by its colour, off the track too.
  const LevelMap::Piece& sweeper = model.pieces()[0];
  ASSERT_TRUE(sweeper.sweeps);
  const fb::Vec3 shaded = glm::mix(MapPicture::kOffTrack, MapPicture::kSweep, MapPicture::kReachOpacity);
  // (A little off the hub's line, which is one of the marks drawn across every 20 units.)
  const fb::Vec2 inCircle = sweeper.sweepCentre + fb::Vec2(-0.8f * sweeper.sweepRadius, 1.5f);
  ASSERT_LT(inCircle.x, -3.5f) << "the spot must be off the track";
  const fb::Vec3 under = pixel(inCircle.x, inCircle.y);
  EXPECT_TRUE(near(under, shaded, 0.05f)) << under.r << " " << under.g << " " << under.b;
  // and stops at its rim.
  const fb::Vec3 beyond = pixel(inCircle.x, inCircle.y + 0.6f * sweeper.sweepRadius);
  EXPECT_TRUE(near(beyond, MapPicture::kOffTrack, 0.03f)) << beyond.r << " " << beyond.g << " " << beyond.b;

  // The carry's end: a ring of its colour round a dot of the picture's background.
  const LevelMap::Piece& block = model.pieces()[1];
  ASSERT_TRUE(block.moves && !block.glides);
  EXPECT_TRUE(near(pixel(block.moveTo.x + 0.6f, block.moveTo.y), MapPicture::kCarry, 0.1f));
  EXPECT_TRUE(near(pixel(block.moveTo.x, block.moveTo.y), MapPicture::kBackground, 0.1f));

  // The puddle where it was placed, right of the centre line, with plain track beside it.
  const LevelMap::Piece& puddle = model.pieces()[2];
  const float middle = 0.5f * (puddle.reach.nearZ + puddle.reach.farZ);
  const fb::Vec3 onPuddle = pixel(0.5f * (puddle.reach.minX + puddle.reach.maxX), middle);
  EXPECT_GT(onPuddle.r, onPuddle.g + 0.2f) << "a puddle is red, shaded red";
  EXPECT_TRUE(green(pixel(-1.5f, middle)));

  // The runner's path starts down the middle of the track.
  bool path = false;
  for (float x = -1.0f; x <= 1.0f; x += 0.05f) path = path || near(pixel(x, 3.0f), MapPicture::kPath, 0.1f);
  EXPECT_TRUE(path) << "no path colour across the track at z 3";
}

TEST(MapCommand, AMapThatCannotBeMadeStopsWithOneLine) {
  testsupport::TempDir dir;
  const std::string data = dataWithFixture(dir);
  struct Case {
    std::string args;
    std::string naming;
  };
  const Case cases[] = {
      {"--map", "--map"},
      {"--map level_03", "PATH.png"},
      {"--map level_03 map.jpg", ".png"},
      {"--map ../level_03 map.png", "--map ../level_03"},
      {"--data '" + data + "' --map no_such_level '" + dir.file("a.png") + "'", "no_such_level"},
      {"--data '" + data + "' --map no_track '" + dir.file("b.png") + "'", "expected track"},
      {"--data '" + data + "' --map map_fixture '" + dir.file("none/map.png") + "'", dir.file("none/map.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const MapRun r = map(dir, c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line:\n" << r.err;
    EXPECT_NE(r.err.find(c.naming), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir.file("a.png")) || fs::exists(dir.file("b.png")));
}

}  // namespace
