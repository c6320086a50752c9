/*
 * Checks when requested panel changes take effect and which requests have no effect. Each test
 * opens the Game scene through openGame, asks for changes through ChangeState, steps frames and
 * looks at the panels' active state; some also count the panel lines in the trace. The trace is
 * opened after the scene is up, so only later changes are in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFlowTestSupport.h"
#include "core/GameManager.h"
#include "core/PanelManager.h"

namespace {

using gameflow_test::GameFixture;
using gameflow_test::kFrame;
using gameflow_test::linesWith;
using gameflow_test::readLines;
using gameflow_test::ShowProbe;
using gameflow_test::TempDir;

// Looks the manager up on each call, so it follows a reload to the new instance. A Game scene must
// be running.
PanelManager& panels() { return *GameManager::Instance()->panelManager; }

TEST(PanelManagerTest, AChangeWithoutDelayLandsOnTheNextFrame) {
  TempDir dir;
  GameFixture f;
  ASSERT_TRUE(f.openGame());
  ASSERT_TRUE(f.e().trace().open(dir.file("t.jsonl")));
  panels().ChangeState(Panels::HUDPanel, true, 0);
  panels().ChangeState(Panels::HomePanel, false, 0);
  EXPECT_FALSE(f.shown("HUDPanel"));
  EXPECT_TRUE(f.shown("HomePanel"));
  f.frames(1);
  EXPECT_TRUE(f.shown("HUDPanel"));
  EXPECT_FALSE(f.shown("HomePanel"));
  f.e().trace().close();
  const auto lines = readLines(dir.file("t.jsonl"));
  EXPECT_EQ(linesWith(lines, {"\"panel\":\"HUDPanel\"", "\"shown\":true"}).size(), 1u);
  EXPECT_EQ(linesWith(lines, {"\"panel\":\"HomePanel\"", "\"shown\":false"}).size(), 1u);
}

TEST(PanelManagerTest, ADelayedChangeWaitsItsSeconds) {
  GameFixture f;
  ASSERT_TRUE(f.openGame());
  f.frames(1);
  // Between frames the routines' clock reads the start of the frame just run.
  const double asked = f.e().time().time();
  panels().ChangeState(Panels::LevelCompletePanel, true, 2);
  for (;;) {
    f.frames(1);
    const double t = f.e().time().time();
    // Before the two seconds are up the panel must stay hidden; the small margin absorbs rounding
    // in the summed frame times. The first frame past that point must show it, less than one frame
    // late.
    if (t + 1e-6 < asked + 2) {
      ASSERT_FALSE(f.shown("LevelCompletePanel")) << "shown at t=" << t - asked;
      continue;
    }
    EXPECT_TRUE(f.shown("LevelCompletePanel"));
    EXPECT_LT(t - asked, 2 + kFrame);
    break;
  }
}

TEST(PanelManagerTest, AReloadDropsPendingChanges) {
  GameFixture f;
  ASSERT_TRUE(f.openGame());
  panels().ChangeState(Panels::GameOverPanel, true, 2);
  f.frames(10);
  GameManager::Instance()->SetState(GameState::Replay);
  f.frames(1);
  // Three seconds outlast the two-second delay, so a request that had survived the reload would
  // show by now.
  f.runUntil(f.e().time().time() + 3);
  EXPECT_FALSE(f.shown("GameOverPanel"));
}

// Requests that find no panel, or find it as asked already, change nothing and make no
// panel act a second time.
TEST(PanelManagerTest, RequestsThatChangeNothing) {
  TempDir dir;
  GameFixture f;
  ASSERT_TRUE(f.openGame());
  ASSERT_TRUE(f.e().trace().open(dir.file("t.jsonl")));
  panels().chestPanel = nullptr;
  // Neither 5 nor -1 stands for one of the five panels.
  panels().ChangeState(static_cast<Panels>(5), true, 0);
  panels().ChangeState(static_cast<Panels>(-1), false, 0);
  panels().ChangeState(Panels::ChestPanel, true, 0);
  panels().ChangeState(Panels::HomePanel, true, 0);
  panels().ChangeState(Panels::GameOverPanel, false, 0);
  f.frames(2);
  EXPECT_TRUE(f.shown("HomePanel"));
  // The one show is from the opening of the scene.
  EXPECT_EQ(f.object("HomePanel")->getComponent<ShowProbe>()->shows, 1);
  for (const char* hidden : {"HUDPanel", "LevelCompletePanel", "GameOverPanel", "ChestPanel"})
    EXPECT_FALSE(f.shown(hidden)) << hidden;
  f.e().trace().close();
  EXPECT_TRUE(linesWith(readLines(dir.file("t.jsonl")), {"\"type\":\"panel\""}).empty());
}

TEST(PanelManagerTest, TwoChangesToOnePanelLeaveItAsTheLastSetsIt) {
  GameFixture f;
  ASSERT_TRUE(f.openGame());
  panels().ChangeState(Panels::HUDPanel, true, 0.5f);
  panels().ChangeState(Panels::HUDPanel, false, 1);
  // 0.75 s lies between the two delays; the next 0.5 s lead to 1.25 s, past the second.
  f.runUntil(f.e().time().time() + 0.75);
  EXPECT_TRUE(f.shown("HUDPanel"));
  f.runUntil(f.e().time().time() + 0.5);
  EXPECT_FALSE(f.shown("HUDPanel"));
}

}  // namespace
