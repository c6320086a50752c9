// The spacing rules of docs/levels.md and the check for pieces that flicker, on every level
// the game plays, and each rule on a small level built to break it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "platform/builtin/SurfaceCheck.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "progress/LevelManager.h"
#include "support/EngineHarness.h"
#include "support/FixtureLevel.h"
#include "support/ShippedLevels.h"
#include "tools/LevelRules.h"

namespace {

// The game's lists: the regular levels in playing order, then the bonus levels.
const std::vector<std::string> kPlayed = testsupport::shippedLevels().all();
// kPlayed puts the regular levels first, so an index below this is a regular level and one from
// here on is a bonus level.
const int kRegular = static_cast<int>(testsupport::shippedLevels().regular.size());

// Loads one level and returns the lines the rules write about it. A level that does not load comes
// back as an empty list, which is also what a level that keeps the rules gives, so the EXPECT here
// is what fails the test in that case.
std::vector<std::string> rulesOf(fb::Engine& engine, const std::string& path, bool first) {
  std::string error;
  const fb::Prefab level = engine.loadPrefab(path, error);
  EXPECT_TRUE(level) << error;
  std::vector<std::string> errors;
  if (level) LevelRules::Check(*level.root, "data/" + path, first, errors);
  return errors;
}

TEST(LevelRules, EveryLevelTheGamePlaysKeepsTheSpacingRules) {
  testsupport::EngineHarness h;
  auto& engine = h.engine;
  // The loop below marks first levels by index alone. With fewer regular levels than that, the
  // mark would run on into the bonus levels.
  ASSERT_GT(kRegular, LevelRules::kFirstLevels);
  for (int i = 0; i < static_cast<int>(kPlayed.size()); ++i) {
    SCOPED_TRACE(kPlayed[i]);
    EXPECT_EQ(rulesOf(*engine, kPlayed[i], i < LevelRules::kFirstLevels), std::vector<std::string>{});
  }
}

TEST(LevelRules, NoLevelHasCoplanarPiecesOfDifferentLooks) {
  testsupport::EngineHarness h;
  auto& engine = h.engine;
  std::vector<std::string> levels = kPlayed;
  // The test level is put in by hand for this check; the spacing test above goes through kPlayed
  // alone.
  levels.push_back("levels/level_test.json");
  for (const std::string& path : levels) {
    SCOPED_TRACE(path);
    std::string error;
    const fb::Prefab level = engine->loadPrefab(path, error);
    ASSERT_TRUE(level) << error;
    std::vector<std::string> errors;
    fb::SurfaceCheck::run(*level.root, "data/" + path, errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

using testsupport::levelWith;

// One more entry for levelWith, at height 0. The text opens with a comma because it is joined on
// after other entries, which also lets calls be chained with +.
std::string at(const std::string& templ, float x, float z) {
  return R"(, { "template": "templates/)" + templ + R"(.json", "parent": "level", "position": [)" + std::to_string(x) +
         ", 0, " + std::to_string(z) + "] }";
}

TEST(LevelRules, EachRuleBrokenIsOneLineWithTheDistanceFound) {
  const std::string f = "data/levels/fixture.json: ";
  struct Case {
    const char* what;
    std::string lines;
    bool first;
    // Compared whole and in order, so a case must break just the one rule it names: a second line
    // fails it as surely as a missing one.
    std::vector<std::string> errors;
  };
  // The boxes reach 0.5 either side of their z. Boxes at 20 and 32 are 12 apart; less 0.5 at each
  // end that leaves 11 clear, under 12. A box at 38 stands 11.6 after a slide ending at 26.4 and
  // reaches to 11.1. A box at 85 leaves 95 - 85 - 0.5 = 9.5 before the finish. The 25 of the first
  // levels is measured centre to centre instead, so boxes at 20 and 38 count as 18.
  const Case cases[] = {
      {"well spaced", at("box_slider", 0, 20) + at("box_standing", 0, 50) + at("lava_puddle", 1, 76), true, {}},
      {"18 apart in a first level",
       at("box_slider", 0, 20) + at("box_slider", 0, 38),
       true,
       {f + "sliding box at z 38: 18 after the sliding box at z 20; the first levels leave 25 or more between "
            "hazards (docs/levels.md)"}},
      {"18 apart later on", at("box_slider", 0, 20) + at("box_slider", 0, 38), false, {}},
      {"a box 11.6 after a ramp",
       at("ice_slide_up", 0, 20) + at("box_slider", 0, 38),
       false,
       {f + "sliding box at z 38: reaches 11.1 after the end of the ice slide at z 20 (its end at z 26.4), less than "
            "15 (docs/levels.md)"}},
      {"a sweeper reaching back towards the slide",
       at("ice_slide", 0, 10) + at("rot_y", 0, 40),
       false,
       {f + "sweeper at z 40: reaches 12.7 after the end of the ice slide at z 10 (its end at z 21), less than 15 "
            "(docs/levels.md)"}},
      {"two boxes 12 apart",
       at("box_slider", 0, 20) + at("box_slider", 0, 32),
       false,
       {f + "sliding box at z 32: 11 of clear track in front of it after the sliding box at z 20, less than the "
            "beam's reach of 12 (docs/levels.md)"}},
      {"a sweeper as the template turns it", at("rot_y", 0, 40), false, {}},
      {"a sweeper turning faster than the levels are laid out for",
       R"(, { "template": "templates/rot_y.json", "parent": "level", "position": [0, 0, 40],
              "overrides": [ { "id": "hub", "type": "Rot_02", "speed_rotate": 1.5 } ] })",
       false,
       {f + "sweeper at z 40: turns at 1.5 degrees a frame, outside 1 to 1.2; override its hub's speed_rotate "
            "({\"id\": \"hub\", \"type\": \"Rot_02\", \"speed_rotate\": ...}) with a value in that range "
            "(docs/levels.md)"}},
      {"a box off the centre line",
       at("box_slider", 1, 20),
       false,
       {f + "sliding box at z 20: placed at x 1, off the centre line (docs/levels.md)"}},
      {"a puddle against the edge",
       at("lava_puddle", 2.2f, 20),
       false,
       {f + "lava puddle at z 20: reaches x 3, beyond 2.5 of the centre line (docs/levels.md)"}},
      {"a coin out of reach",
       R"(, { "template": "templates/coin.json", "parent": "level", "position": [2.8, 0.9, 20] })",
       false,
       {f + "coin at z 20: x 2.8 is beyond 2.5 of the centre line (docs/levels.md)"}},
      {"no room to recharge",
       at("box_slider", 0, 85),
       false,
       {f + "finish line at z 95: 9.5 after the last hazard, the sliding box at z 85, less than 15 to recharge "
            "(docs/levels.md)"}},
  };
  testsupport::EngineHarness h;
  auto& engine = h.engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto data = fb::SceneData::parseText(levelWith(c.lines), "data/levels/fixture.json", error);
    ASSERT_TRUE(data) << error;
    std::vector<fb::SceneObject*> roots;
    ASSERT_TRUE(data->build(*engine, engine->startEmptyScene("Fixture"), roots, error)) << error;
    ASSERT_FALSE(roots.empty());
    std::vector<std::string> errors;
    // The level was built from text, so this path is a label: it must match f, which opens each
    // expected line.
    LevelRules::Check(*roots[0], "data/levels/fixture.json", c.first, errors);
    EXPECT_EQ(errors, c.errors);
  }
}

// Ties kPlayed, which the tests above go by, to the lists in the game's own scene: a level added
// to one and not the other, or put in another order, fails here.
TEST(LevelRules, TheGameSceneListsTheLevelsInThisOrder) {
  testsupport::EngineHarness h;
  auto& engine = h.engine;
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Game")) << engine->fatalError();
  const LevelManager* manager = nullptr;
  for (fb::SceneObject* root : engine->scene().roots())
    if (!manager) manager = root->getComponentInChildren<LevelManager>(true);
  ASSERT_NE(manager, nullptr);
  std::vector<fb::Prefab> order = manager->levels;
  order.insert(order.end(), manager->bonusLevels.begin(), manager->bonusLevels.end());
  // The sizes must agree first, since the loop indexes kPlayed by positions in order.
  ASSERT_EQ(order.size(), kPlayed.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], engine->prefab(kPlayed[i])) << kPlayed[i];
}

}  // namespace
