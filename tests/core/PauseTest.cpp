// Pausing the shipped game: the pause panel, the frozen clock, the window's requests, and a
// scripted run that presses the pause button.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameFlowTestSupport.h"
#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/PauseMenu.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

using gameflow_test::linesWith;
using gameflow_test::readLines;
using gameflow_test::TempDir;

// The game scene of the shipped data, played from code.
class ShippedGame : public testsupport::EngineHarness {
 public:
  ShippedGame() {
    EXPECT_TRUE(startGame()) << engine->fatalError();
    frames(2);
  }
  void press(const std::string& button) { object(button)->getComponent<fb::Button>()->click(); }
  // From the title screen to the HUD.
  void toHud() {
    frames(60);
    press("PlayButton");
    frames(70);
    ASSERT_TRUE(shown("HUDPanel"));
  }
  PauseMenu& menu() { return *engine->scene().findComponent<PauseMenu>(); }
};

TEST(PauseTest, TheWindowsRequestPausesOnlyARunAndAKeyTogglesIt) {
  ShippedGame g;
  g.engine->requestPause(false);
  g.frames(2);
  EXPECT_FALSE(g.engine->paused()) << "the title screen has nothing to pause";
  g.toHud();

  g.engine->requestPause(false);  // the focus went
  g.frames(1);
  ASSERT_TRUE(g.engine->paused());
  EXPECT_TRUE(g.shown("PausePanel"));
  const double at = g.engine->elapsedTime();
  g.engine->requestPause(false);  // and went again: still paused
  g.frames(30);
  EXPECT_TRUE(g.engine->paused());
  EXPECT_EQ(g.engine->elapsedTime(), at) << "no game time passes while paused";

  g.engine->requestPause(true);  // the key again
  g.frames(1);
  EXPECT_FALSE(g.engine->paused());
  EXPECT_FALSE(g.shown("PausePanel"));
  g.frames(1);
  EXPECT_GT(g.engine->elapsedTime(), at);

  // A run that is over is not paused.
  GameManager::Instance()->SetState(GameState::GameOver);
  g.engine->requestPause(true);
  g.frames(1);
  EXPECT_FALSE(g.engine->paused());
}

TEST(PauseTest, RestartReloadsOntoTheTitleScreenAndAReloadNeverLeavesTheGameFrozen) {
  ShippedGame g;
  g.toHud();
  g.press("PauseButton");
  g.frames(1);
  ASSERT_TRUE(g.engine->paused());
  const fb::Ref<GameManager> before = GameManager::Instance();
  g.press("RestartButton");
  g.frames(2);
  EXPECT_FALSE(g.engine->paused());
  EXPECT_TRUE(!before && GameManager::Instance() != nullptr);
  EXPECT_TRUE(g.shown("HomePanel"));

  g.toHud();
  g.menu().Pause();
  g.engine->loadScene("Game");  // from elsewhere, while paused
  g.frames(2);
  EXPECT_FALSE(g.engine->paused());
}

// The finger on the restart button, as a player presses it: the press is taken inside a
// frame, and no more of the run may play after it, so not a step, not a coin.
TEST(PauseTest, RestartByTheFingerReloadsWithoutPlayingAnotherFrame) {
  ShippedGame g;
  g.toHud();
  g.engine->input().pointerDown(fb::Vec2(540.0f, 900.0f));
  g.frames(30);
  ASSERT_EQ(GameManager::Instance()->gameState, GameState::Play);
  g.press("PauseButton");
  g.frames(1);
  ASSERT_TRUE(g.engine->paused());
  g.engine->input().pointerUp();
  g.frames(1);
  const double pausedAt = g.engine->elapsedTime();
  const fb::RectTransform::Rect rect = fb::RectTransform::screenRectOf(*g.object("RestartButton"));
  const fb::Vec2 button = 0.5f * (rect.min() + rect.max());
  const fb::Ref<GameManager> before = GameManager::Instance();
  g.engine->input().pointerDown(button);
  g.frames(1);
  g.engine->input().pointerUp(button);
  for (int i = 0; i < 5 && before; ++i) g.frames(1);
  ASSERT_FALSE(before) << "the restart button reloaded the scene";
  EXPECT_EQ(g.engine->elapsedTime(), pausedAt) << "a frame of the old run played after the press";
  EXPECT_FALSE(g.engine->paused());
  g.frames(1);
  EXPECT_GT(g.engine->elapsedTime(), pausedAt) << "the new scene runs";
  EXPECT_TRUE(g.shown("HomePanel"));
}

TEST(PauseTest, AScriptPressesThePauseButtonAndTheClockAndTheSoundsStandStill) {
  TempDir dir;
  // The press on the pause button before the first touch does not start the run.
  const std::string script =
      "{\"frame\": 60, \"click\": \"PlayButton\"}\n"
      "{\"frame\": 140, \"click\": \"PauseButton\"}\n"
      "{\"frame\": 200, \"click\": \"ResumeButton\"}\n"
      "{\"frame\": 230, \"pointer\": \"down\", \"x\": 540, \"y\": 900}\n"
      "{\"frame\": 250, \"pointer\": \"up\"}\n";
  ASSERT_EQ(gameflow_test::runShippedGame(dir, script, 300), 0) << gameflow_test::readFile(dir.file("out.txt"));
  const auto lines = readLines(dir.file("t.jsonl"));
  const auto pauses = linesWith(lines, {"\"type\":\"pause\""});
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_NE(pauses[0].find("\"frame\":141,\"t\":2.35,"), std::string::npos) << pauses[0];
  EXPECT_NE(pauses[1].find("\"frame\":201,\"t\":2.35,"), std::string::npos) << pauses[1];
  bool paused = false;
  for (const std::string& line : lines) {
    if (line.find("\"type\":\"pause\"") != std::string::npos) paused = line.find("true") != std::string::npos;
    if (paused) {
      EXPECT_EQ(line.find("\"type\":\"sound\""), std::string::npos) << line;
    }
  }
  const auto play = linesWith(lines, {"\"type\":\"state\"", "\"state\":\"Play\""});
  ASSERT_EQ(play.size(), 1u);
  EXPECT_NE(play[0].find("\"frame\":230,"), std::string::npos) << "the run starts at the touch, not at the pause";
}

}  // namespace
