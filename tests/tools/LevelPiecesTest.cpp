// A level read as its pieces, as the level rules and any map of a level see it: what each
// instance is, how far along the track it reaches and where a slide or a carry puts the
// runner down, with the distances the level docs give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/PieceInfo.h"
#include "platform/object/SceneObject.h"
#include "support/EngineHarness.h"
#include "tools/LevelPieces.h"

namespace {

std::string at(const std::string& templ, float z) {
  return R"(, { "template": "templates/)" + templ + R"(.json", "parent": "level", "position": [0, 0, )" +
         std::to_string(z) + "] }";
}

TEST(LevelPieces, EachInstanceIsWhatItsDescribedComponentSaysWithItsReachAndWhereItPutsTheRunnerDown) {
  testsupport::EngineHarness h;
  const std::string text = R"({ "objects": [ { "id": "level", "name": "Level" },
    { "id": "ground", "name": "Ground", "parent": "level", "tag": "Ground", "position": [0, -0.5, 100],
      "scale": [6, 1, 200], "components": [ { "type": "BoxCollider" } ] })" +
                           at("ice_slide", 10) + at("ice_slide_up", 40) + at("rot_y", 70) + at("lava_block", 100) +
                           at("coin", 120) + at("fade_lava", 130) + at("finish_line", 150) + "] }";
  std::string error;
  auto data = fb::SceneData::parseText(text, "data/levels/fixture.json", error);
  ASSERT_TRUE(data) << error;
  std::vector<fb::SceneObject*> roots;
  ASSERT_TRUE(data->build(*h.engine, h.engine->startEmptyScene("Fixture"), roots, error)) << error;

  const std::vector<LevelPiece> pieces = LevelPieces::Read(*roots[0]);
  std::vector<std::string> kinds;
  for (const LevelPiece& p : pieces) kinds.push_back(p.info->kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"ice slide", "ice slide", "sweeper", "lava block", "coin", "lava fader",
                                             "finish line"}))
      << "the ground is track, no piece";
  ASSERT_EQ(pieces.size(), 7u);

  // A slide's end lies 11 past its place, a ramp's 6.4.
  EXPECT_TRUE(pieces[0].glides && pieces[0].carries);
  EXPECT_NEAR(pieces[0].glideEnd, 21.0f, 0.05f);
  EXPECT_NEAR(pieces[1].glideEnd, 46.4f, 0.05f);
  // A sweeper's arms reach about 6.3 from its hub, towards the runner too.
  EXPECT_NEAR(pieces[2].sweepReach, 6.3f, 0.05f);
  EXPECT_NEAR(pieces[2].nearZ, 70.0f - pieces[2].sweepReach, 1e-4f);
  EXPECT_NEAR(pieces[2].farZ, 70.0f + pieces[2].sweepReach, 1e-4f);
  EXPECT_EQ(pieces[2].info->ranges.size(), 1u) << "its turning speed is held to a range";
  // A lava block's pool is 5 long; the carry puts the runner down just past its far rim, and
  // the block reaches on to there.
  EXPECT_TRUE(pieces[3].carries && !pieces[3].glides);
  EXPECT_GT(pieces[3].carriedTo.z, 105.0f);
  EXPECT_EQ(pieces[3].farZ, pieces[3].carriedTo.z);
  EXPECT_GE(pieces[3].freezeZ, 100.0f) << "the beam must reach the pool, not the pick-up in front of it";
  EXPECT_TRUE(pieces[4].info->pickup && !pieces[4].info->inWay);
  EXPECT_FALSE(pieces[5].info->inWay) << "a fader stands beside the track";
  EXPECT_TRUE(pieces[6].info->finish);
}

}  // namespace
