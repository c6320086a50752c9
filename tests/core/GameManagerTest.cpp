/*
 * Starts the game scene in a fixture engine and checks the one slot behind
 * GameManager::Instance(): who holds it after a first load, beside a duplicate and after a reload.
 * It also checks which states are stored, which changes reach the trace file, and how a saved
 * setting swaps the opening panels. Frames are stepped by hand, because a reload and the title
 * skip take effect in a frame and not in the call that leads to them. Whatever has to be seen from
 * the first load on, such as the trace or a setting, is set up before the scene starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFlowTestSupport.h"
#include "core/GameManager.h"

namespace {

using gameflow_test::GameFixture;
using gameflow_test::linesWith;
using gameflow_test::readLines;
using gameflow_test::TempDir;

TEST(GameManagerTest, ClaimsTheSlotAndCollectsItsManagers) {
  GameFixture f;
  f.recordAnalytics();
  // A reference, so the later checks read the live counter: 1 after the first load, 2 after the
  // reload.
  const int& initialized = f.analytics.initialized;
  // Any value but 60 would do: the check below then proves that starting the scene sets the rate.
  f.e().setTargetFrameRate(-1);
  ASSERT_TRUE(f.e().startWithScene("Game"));
  EXPECT_EQ(initialized, 1);
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(f.e().targetFrameRate(), 60);
  EXPECT_EQ(gm->gameState, GameState::Start);
  fb::SceneObject& self = gm->object();
  EXPECT_EQ(gm->panelManager.get(), self.getComponent<PanelManager>());
  EXPECT_EQ(gm->levelManager.get(), self.getComponent<LevelManager>());
  EXPECT_EQ(gm->scoreManager.get(), self.getComponent<ScoreManager>());
  EXPECT_EQ(gm->coinManager.get(), self.getComponent<CoinManager>());
  EXPECT_EQ(gm->tapticManager.get(), self.getComponent<TapticManager>());
  EXPECT_EQ(gm->fileManager.get(), self.getComponent<FileManager>());
  // The comparisons above would also pass with null on both sides; this rules that out.
  EXPECT_TRUE(gm->panelManager && gm->levelManager && gm->scoreManager && gm->coinManager && gm->tapticManager &&
              gm->fileManager);
  EXPECT_EQ(gm->camera_dude.get(), f.object("CameraRun"));
  EXPECT_EQ(gm->camera_dude_02.get(), f.object("CameraFinish"));

  // Every game scene starts the analytics client again.
  gm->SetState(GameState::Replay);
  f.frames(1);
  EXPECT_EQ(initialized, 2);
  EXPECT_TRUE(f.analytics.events.empty());
}

TEST(GameManagerTest, ADuplicateRemovesItsOwnObjectAndItsManagersNeverAct) {
  GameFixture f;
  ASSERT_TRUE(f.e().startWithScene("Game"));
  f.frames(1);
  GameManager* first = GameManager::Instance();
  // Moved off 60 to show that the duplicate still sets the frame rate, though it never gets the
  // slot.
  f.e().setTargetFrameRate(30);

  fb::SceneObject& dup = f.scene().createObject("Duplicate");
  dup.addComponent<GameManager>();
  auto* dupLevels = dup.addComponent<LevelManager>();
  // With the first manager's levels the duplicate has something to spawn; with an empty list the
  // count of one below would prove nothing.
  dupLevels->levels = f.e().scene().find("GameManager")->getComponent<LevelManager>()->levels;
  // Taken before the object comes to life, since it is destroyed in that call and dup must not be
  // used afterwards; the Ref then tests false.
  fb::Ref<fb::SceneObject> dupRef(&dup);
  f.scene().bringToLife(dup);

  EXPECT_EQ(f.e().targetFrameRate(), 60);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_FALSE(dupRef);
  f.frames(2);
  std::vector<fb::SceneObject*> levels;
  for (fb::SceneObject* root : f.scene().roots())
    if (root->name() == "LevelA") levels.push_back(root);
  EXPECT_EQ(levels.size(), 1u) << "the duplicate's level manager spawned a level";
}

TEST(GameManagerTest, ReplayReloadsTheSceneAndTheNewInstanceTakesTheSlot) {
  GameFixture f;
  ASSERT_TRUE(f.e().startWithScene("Game"));
  f.frames(1);
  // A Ref and not a raw pointer, because the reload destroys this manager and the test still asks
  // about it.
  fb::Ref<GameManager> old(GameManager::Instance());
  old->SetState(GameState::GameOver);
  old->SetState(GameState::Replay);
  // The request is not stored, and the reload waits for the end of the frame.
  EXPECT_EQ(old->gameState, GameState::GameOver);
  EXPECT_EQ(GameManager::Instance(), old.get());

  f.frames(1);
  EXPECT_FALSE(old);
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameState, GameState::Start);
  EXPECT_EQ(fresh->scene().name(), "Game");
}

TEST(GameManagerTest, CheckStateIsTrueOnlyForTheStoredState) {
  GameFixture f;
  ASSERT_TRUE(f.e().startWithScene("Game"));
  GameManager* gm = GameManager::Instance();
  // Replay is left out: it asks for a reload and is never stored, so CheckState could not find it.
  const GameState stored[] = {GameState::Start, GameState::Play, GameState::GameOver, GameState::Completed,
                              GameState::Pause};
  for (GameState s : stored) {
    gm->SetState(s);
    EXPECT_EQ(gm->CheckState(GameState::Play), s == GameState::Play) << GameStateName(s);
    EXPECT_TRUE(gm->CheckState(s)) << GameStateName(s);
  }
}

TEST(GameManagerTest, TracesEachRealChangeWhoeverWritesIt) {
  TempDir dir;
  GameFixture f;
  // Opened before the scene starts, or the first of the four expected lines, the opening Start,
  // would be missed.
  ASSERT_TRUE(f.e().trace().open(dir.file("t.jsonl")));
  ASSERT_TRUE(f.e().startWithScene("Game"));
  f.frames(1);
  GameManager* gm = GameManager::Instance();
  gm->gameState = GameState::Play;  // a direct write, as the panels and hazards make
  gm->SetState(GameState::Play);    // the same again: no change
  gm->SetState(GameState::GameOver);
  gm->SetState(GameState::Replay);  // a request, never stored
  f.frames(2);
  f.e().trace().close();

  const auto states = linesWith(readLines(dir.file("t.jsonl")), {"\"type\":\"state\""});
  ASSERT_EQ(states.size(), 4u);
  // Start comes from the load, Play from the direct write, GameOver from SetState and the last
  // Start from the reloaded scene's manager. The repeated Play and the Replay request add no line.
  const char* expected[] = {"\"Start\"", "\"Play\"", "\"GameOver\"", "\"Start\""};
  for (size_t i = 0; i < states.size(); ++i) EXPECT_NE(states[i].find(expected[i]), std::string::npos) << states[i];
}

// The key that a completed level leaves behind skips the title screen once, on the frame
// after creation; any other value leaves the panels and the key as the scene has them.
TEST(GameManagerTest, LevelUpSkipsTheTitleScreenOnce) {
  struct Case {
    std::optional<int> levelUp;
    bool skips;
  };
  const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    const std::string name = c.levelUp ? std::to_string(*c.levelUp) : "missing";
    TempDir dir;
    GameFixture f;
    // Written before the trace opens, so the one setting line counted below can only be the game's
    // own reset. A missing key is left unwritten, which hasKey tells apart from a stored 0.
    if (c.levelUp) f.e().settings().setInt("LevelUp", *c.levelUp);
    ASSERT_TRUE(f.e().trace().open(dir.file("t.jsonl")));
    ASSERT_TRUE(f.openGame());
    // Nothing changes within creation.
    EXPECT_TRUE(f.shown("HomePanel")) << name;
    EXPECT_FALSE(f.shown("HUDPanel")) << name;

    f.frames(1);
    EXPECT_EQ(f.shown("HomePanel"), !c.skips) << name;
    EXPECT_EQ(f.shown("HUDPanel"), c.skips) << name;
    EXPECT_EQ(GameManager::Instance()->gameState, GameState::Start) << name;
    EXPECT_EQ(f.e().settings().hasKey("LevelUp"), c.levelUp.has_value()) << name;
    // The key is set to 0 and not removed: 1 becomes 0, while 2 and -1 stay as they were.
    EXPECT_EQ(f.e().settings().getInt("LevelUp", 0), c.skips ? 0 : c.levelUp.value_or(0)) << name;
    const auto lines = readLines(dir.file("t.jsonl"));
    EXPECT_EQ(linesWith(lines, {"\"type\":\"setting\"", "\"LevelUp\""}).size(), c.skips ? 1u : 0u) << name;
    // A skip is two panel changes, the home panel hidden and the HUD shown.
    EXPECT_EQ(linesWith(lines, {"\"type\":\"panel\""}).size(), c.skips ? 2u : 0u) << name;
    if (!c.skips) continue;
    EXPECT_EQ(f.object("HUDPanel")->getComponent<gameflow_test::ShowProbe>()->shows, 1);

    // A reload without a new completed level opens on the title screen again.
    GameManager::Instance()->SetState(GameState::Replay);
    f.frames(1);
    // The fallback of -5 would show up if the key were gone, so 0 here is a stored value.
    EXPECT_EQ(f.e().settings().getInt("LevelUp", -5), 0);
    // Goes past the new manager's first frame, where a second skip would happen.
    f.frames(2);
    EXPECT_TRUE(f.shown("HomePanel"));
    EXPECT_FALSE(f.shown("HUDPanel"));
  }
}

}  // namespace
