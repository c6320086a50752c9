// The shipped levels, each played the way the game picks it: the game scene with the stored
// level index, the level manager spawning the template when first active. A level must load
// and run clean, end in exactly one finish line ahead of the start, and keep every hazard and
// coin on its track, where a runner steering between the rails can meet it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "level_objects/Win_Dude.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "progress/LevelManager.h"
#include "support/EngineHarness.h"
#include "support/LevelRun.h"
#include "support/PlacedPieces.h"
#include "support/ShippedLevels.h"

namespace {

// The game's own list, in playing order: one new thing at a time, then mixed levels.
const std::vector<std::string> kLevels = testsupport::shippedLevels().regular;
const int kLevelCount = static_cast<int>(kLevels.size());
// The teaching levels, which the random tail after the last level never draws.
constexpr int kTeachingLevels = 6;

using testsupport::onGround;
using testsupport::Span;

class ShippedLevel : public testsupport::EngineHarness {
 public:
  explicit ShippedLevel(int index) : ShippedLevel({{"LevelIndex", index}}) {}
  explicit ShippedLevel(const std::vector<std::pair<std::string, int>>& stored) {
    recordLog();
    store(stored);
    loaded = startGame();
  }

  bool loaded = false;
};

TEST(LevelsTest, TheGameScenePlaysTheShippedLevelsInOrderAndNeverDrawsTheTestLevel) {
  ShippedLevel game(0);
  ASSERT_TRUE(game.loaded) << game.engine->fatalError();
  LevelManager* manager = GameManager::Instance()->levelManager.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_GT(kLevelCount, kTeachingLevels);
  ASSERT_EQ(static_cast<int>(manager->levels.size()), kLevelCount);
  const fb::Prefab testLevel = game.engine->prefab("levels/level_test.json");
  for (int i = 0; i < kLevelCount; ++i) {
    EXPECT_EQ(manager->levels[i], game.engine->prefab(kLevels[i])) << "entry " << i;
    EXPECT_NE(manager->levels[i], testLevel) << "entry " << i << " is the test level";
  }
  // The random tail after the last level only draws from the list itself, and never a
  // teaching level.
  EXPECT_GE(manager->randomIndex, kTeachingLevels);
  EXPECT_LE(manager->randomIndex, kLevelCount - 2);
}

TEST(LevelsTest, EveryShippedLevelLoadsRunsAndKeepsItsHazardsOnTheTrackBeforeOneFinishLine) {
  for (int index = 0; index < kLevelCount; ++index) {
    SCOPED_TRACE(kLevels[index]);
    ShippedLevel game(index);
    ASSERT_TRUE(game.loaded) << game.engine->fatalError();
    const fb::Prefab level = game.engine->prefab(kLevels[index]);
    ASSERT_TRUE(level) << game.engine->fatalError();

    game.frames(1);
    fb::SceneObject* spawned = nullptr;
    for (fb::SceneObject* root : game.scene().roots())
      if (root->name() == level.root->name()) spawned = root;
    ASSERT_NE(spawned, nullptr) << "the level manager did not spawn " << level.root->name();
    EXPECT_EQ(spawned->position(), fb::Vec3(0.0f));

    // Five seconds of the title screen: every hazard comes to life and idles without a fault.
    game.frames(300);
    EXPECT_TRUE(game.engine->fatalError().empty()) << game.engine->fatalError();
    EXPECT_TRUE(game.log.errors().empty()) << game.log.errors().front();

    std::vector<Win_Dude*> finishes;
    spawned->getComponentsInChildren(finishes, true);
    ASSERT_EQ(finishes.size(), 1u) << "a level has exactly one finish line";
    const fb::Vec3 finish = finishes[0]->object().position();
    EXPECT_EQ(GameManager::Instance()->target.get(), &finishes[0]->object()) << "the progress bar measures to it";
    const fb::Vec3 start = GameManager::Instance()->player->object().position();
    EXPECT_GT(finish.z, start.z + 100.0f) << "the finish line lies well ahead of the runner";

    const std::vector<Span> ground = testsupport::groundOf(*spawned);
    ASSERT_FALSE(ground.empty());
    EXPECT_TRUE(onGround(ground, start)) << "the runner starts on the level's track";
    EXPECT_TRUE(onGround(ground, finish));
    EXPECT_TRUE(onGround(ground, finish + fb::Vec3(0, 0, 8.0f))) << "room to stop after the finish line";

    const std::vector<testsupport::Placed> placed = testsupport::placedPieces(*spawned);
    int hazards = 0;
    for (const testsupport::Placed& p : placed) {
      const std::string where = p.what + " at z " + std::to_string(p.at.z);
      EXPECT_TRUE(onGround(ground, p.at) && std::fabs(p.at.x) < 2.9f) << where << ": off the track";
      EXPECT_GT(p.at.z, start.z + 5.0f) << where << ": on top of the start";
      EXPECT_LT(p.at.z, finish.z) << where << ": past the finish line";
      EXPECT_TRUE(p.at.y > -0.1f && p.at.y < 3.0f) << where << ": out of the runner's reach";
      hazards += p.pickup ? 0 : 1;
    }
    EXPECT_GE(hazards, 3) << "a level with next to nothing to freeze";
  }
}

// Progress saved while the list held only the first five levels (in the order 01 to 05)
// still opens the level it pointed at, once moved to where that level is now.
TEST(LevelsTest, ProgressStoredBeforeTheLongerListStillOpensTheSameLevel) {
  struct Case {
    int level, index, session;
    const char* opens;
  };
  const Case cases[] = {
      {1, 0, 1, "levels/level_01.json"}, {2, 1, 2, "levels/level_02.json"},  {3, 2, 4, "levels/level_03.json"},
      {5, 4, 5, "levels/level_05.json"}, {9, 3, 11, "levels/level_04.json"},  // in the random tail of the old list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opens);
    ShippedLevel game({{"Level", c.level}, {"LevelIndex", c.index}, {"Session", c.session}});
    ASSERT_TRUE(game.loaded) << game.engine->fatalError();
    game.frames(1);
    const fb::Prefab want = game.engine->prefab(c.opens);
    bool spawned = false;
    for (fb::SceneObject* root : game.scene().roots()) spawned = spawned || root->name() == want.root->name();
    EXPECT_TRUE(spawned);
    EXPECT_EQ(game.engine->settings().getInt("Level", 0), c.level) << "the level number shown stays";
    EXPECT_EQ(game.engine->settings().getInt("Session", 0), c.session);
    // Moved once: the next scene reads the index as it is now.
    const int moved = game.engine->settings().getInt("LevelIndex", -1);
    EXPECT_EQ(kLevels[moved], std::string(c.opens));
    game.engine->loadScene("Game");
    game.frames(2);
    EXPECT_EQ(game.engine->settings().getInt("LevelIndex", -1), moved);
  }
}

}  // namespace
