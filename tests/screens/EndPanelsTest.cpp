// The game-over and level-complete screens: their timelines, the analytics Fail and
// Complete events, the coins counted in twice, and the way on to the next level.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ScreensTestSupport.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using screens_test::kFrame;
using screens_test::kSlack;
using screens_test::ScreensFixture;

// From the title into a run, with `coins` picked up on the way.
void startRun(ScreensFixture& f, int coins) {
  // An ASSERT in a helper returns from the helper only. A failure here marks the test as failed,
  // but the calling test still carries on.
  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(f.timeWhen([&] { return f.shown("PlayButton"); }, 2), 0);
  f.component<fb::Button>("PlayButton")->click();
  ASSERT_GE(f.timeWhen([&] { return f.shown("HUDPanel"); }, 2), 0);
  // The first touch on the HUD is what moves the game from Start to Play. Press and release each
  // get a frame of their own so that the game sees both.
  f.e().input().pointerDown(fb::Vec2(540, 900));
  f.frames(1);
  f.e().input().pointerUp();
  f.frames(1);
  ASSERT_EQ(f.game().gameState, GameState::Play);
  for (int i = 0; i < coins; ++i) f.game().coinManager->UpdateCoin(1);
}

// The panel swap that a death or the finish line asks for.
double swapTo(ScreensFixture& f, Panels panel, const std::string& name) {
  // Both changes are asked for with no delay. The result is the game time at which the panel was
  // up; callers take a negative value to mean it never appeared within the second allowed.
  f.game().panelManager->ChangeState(Panels::HUDPanel, false, 0);
  f.game().panelManager->ChangeState(panel, true, 0);
  return f.timeWhen([&] { return f.shown(name); }, 1);
}

// The first time, counted from `from`, at which each condition held; absent if never.
class Timeline {
 public:
  // Conditions are kept by name, so watching the same name twice replaces the first. The callbacks
  // here capture locals by reference and must not outlive them.
  void watch(const std::string& what, std::function<bool()> holds) { watched_[what] = std::move(holds); }
  void run(ScreensFixture& f, double from, double until) {
    // `until` is a length of time counted from `from`, not a moment. A frame runs before each
    // check, so something already true at the start is recorded one frame late at the earliest.
    while (f.e().time().time() < from + until) {
      f.frames(1);
      for (auto& [what, holds] : watched_)
        if (!seen_.count(what) && holds()) seen_[what] = f.e().time().time() - from;
    }
  }
  bool seen(const std::string& what) const { return seen_.count(what) != 0; }
  // The -1 stands for never seen; a recorded time is positive, as at least one frame has passed.
  double at(const std::string& what) const { return seen(what) ? seen_.at(what) : -1; }

 private:
  std::map<std::string, std::function<bool()>> watched_;
  std::map<std::string, double> seen_;
};

// Passes when the event falls between `when` and `when` plus the slack. The tiny allowance below
// absorbs rounding in the summed clock, so anything truly early still fails.
void expectAt(const Timeline& t, const std::string& what, double when) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(t.seen(what));
  EXPECT_GE(t.at(what), when - 1e-6);
  EXPECT_LE(t.at(what), when + kSlack);
}

TEST(GameOverPanel, MessageNextFrameRetryAfterOneSecondAndOneFailWithTheCoins) {
  ScreensFixture f;
  // Settings go in before the game opens, so that the load finds them.
  f.e().settings().setInt("Level", 2);
  f.e().settings().setInt("LevelIndex", 1);
  startRun(f, 3);
  f.game().SetState(GameState::GameOver);
  const double shown = swapTo(f, Panels::GameOverPanel, "GameOverPanel");
  ASSERT_GE(shown, 0);
  // The panel is up but its message is not, which makes the one-frame wait below a real one.
  EXPECT_FALSE(f.shown("TryAgainText"));

  Timeline t;
  t.watch("message", [&] { return f.shown("TryAgainText"); });
  t.watch("retry", [&] { return f.shown("RetryButton"); });
  t.run(f, shown, 1.2);
  expectAt(t, "message", kFrame);
  expectAt(t, "retry", 1.0);

  // The report carries the stored level, 2, and the three coins of this run. Exactly one event is
  // expected even though the panel has been up for over a second.
  const auto fails = f.analytics.of(fb::ProgressionStatus::Fail);
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0].progression01, f.e().version());
  EXPECT_EQ(fails[0].progression02, "2");
  EXPECT_EQ(fails[0].score, 3);
  EXPECT_EQ(f.e().settings().getInt("Coin", 0), 3);  // the pick-ups stay in the wallet

  // The retry reloads onto the title screen of the same level.
  ASSERT_TRUE(f.component<fb::Button>("RetryButton")->acceptsPresses());
  f.component<fb::Button>("RetryButton")->click();
  // Time for the reload and for the new scene's opening panel to come up.
  f.frames(2);
  EXPECT_TRUE(f.shown("HomePanel"));
  EXPECT_FALSE(f.shown("HUDPanel"));
  EXPECT_EQ(f.e().settings().getInt("Level", 0), 2);
}

TEST(LevelCompletePanel, TimelineFromShownToCountedIn) {
  struct Case {
    int coins;
  };
  // With no coins the reward steps are skipped and the button's timing changes, so the two cases
  // follow different timelines.
  for (const Case c : {Case{4}, Case{0}}) {
    SCOPED_TRACE(c.coins);
    ScreensFixture f;
    // Starting from 10 keeps the wallet apart from the run's own coins: the first case must show
    // 14 in total and +4 for the level.
    f.e().settings().setInt("Coin", 10);
    startRun(f, c.coins);
    f.game().gameState = GameState::Completed;
    const double shown = swapTo(f, Panels::LevelCompletePanel, "LevelCompletePanel");
    ASSERT_GE(shown, 0);

    // At once: the texts, the report of the level just completed, and the progress saved.
    EXPECT_EQ(f.text("TotalCoinText"), std::to_string(10 + c.coins));
    EXPECT_EQ(f.text("LevelCoinText"), "+" + std::to_string(c.coins));
    const auto completes = f.analytics.of(fb::ProgressionStatus::Complete);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0].progression01, f.e().version());
    EXPECT_EQ(completes[0].progression02, "1");
    EXPECT_EQ(completes[0].score, c.coins);
    EXPECT_EQ(f.e().settings().getInt("Level", 0), 2);
    // This flag makes the next load open on the HUD instead of the title.
    EXPECT_EQ(f.e().settings().getInt("LevelUp", 0), 1);
    EXPECT_FALSE(f.shown("LevelCompleteText"));

    // Fetched while the button is still hidden, so that its interactable flag can be watched
    // before it is on screen.
    fb::Button* next = f.component<fb::Button>("NextButton");
    Timeline t;
    t.watch("message", [&] { return f.shown("LevelCompleteText"); });
    t.watch("reward", [&] { return f.shown("LevelCollectable"); });
    t.watch("coins fly", [&] { return f.object("FlyingCoin") != nullptr; });
    t.watch("button shown", [&] { return f.shown("NextButton"); });
    t.watch("button interactable", [&] { return next->interactable; });
    t.watch("accepts presses", [&] { return next->acceptsPresses(); });
    // The wallet holds 14 in the first case, so the first change away from that marks the
    // count-up. With no coins there is nothing to add and this never holds.
    t.watch("counted in", [&] { return f.e().settings().getInt("Coin", 0) != 10 + c.coins; });
    // Long enough to pass the last mark at 2.6 s.
    t.run(f, shown, 2.8);

    expectAt(t, "message", kFrame);
    expectAt(t, "button shown", 1.0);
    if (c.coins > 0) {
      expectAt(t, "reward", 0.5);
      expectAt(t, "coins fly", 0.7);
      expectAt(t, "counted in", 2.6);
      expectAt(t, "button interactable", 2.6);
      expectAt(t, "accepts presses", 2.6);
      // Each coin counts twice, once when picked up and once here: 10 + 4 + 4 = 18.
      EXPECT_EQ(f.e().settings().getInt("Coin", 0), 10 + 2 * c.coins);
      EXPECT_EQ(f.text("TotalCoinText"), std::to_string(10 + 2 * c.coins));
    } else {
      EXPECT_FALSE(t.seen("reward"));
      EXPECT_FALSE(t.seen("coins fly"));
      EXPECT_FALSE(t.seen("counted in"));
      // Interactable at 0.5 s but not shown until 1 s: a press needs both, so it is first accepted
      // at the later of the two.
      expectAt(t, "button interactable", 0.5);
      expectAt(t, "accepts presses", 1.0);
    }
  }
}

TEST(LevelCompletePanel, NextGoesToTheNextLevelOnTheHudWithoutTheTitle) {
  ScreensFixture f;
  startRun(f, 2);
  f.game().gameState = GameState::Completed;
  ASSERT_GE(swapTo(f, Panels::LevelCompletePanel, "LevelCompletePanel"), 0);
  fb::Button* next = f.component<fb::Button>("NextButton");
  // With coins to count in, presses are accepted only after 2.6 s, so a wait of 3 s covers it.
  ASSERT_GE(f.timeWhen([&] { return next->acceptsPresses(); }, 3), 0);
  next->click();
  f.frames(1);  // the reload happens at the end of this frame
  f.frames(1);  // and the new game manager's panel swap on the next
  EXPECT_TRUE(f.shown("HUDPanel"));
  EXPECT_FALSE(f.shown("HomePanel"));
  EXPECT_EQ(f.text("CurrentLevelText"), "2");
  // Two coins picked up and the same two counted in again.
  EXPECT_EQ(f.text("CoinText"), "4");
  EXPECT_EQ(f.e().settings().getInt("LevelUp", -1), 0);
  const auto starts = f.analytics.of(fb::ProgressionStatus::Start);
  // One start for level 1 and one for level 2 after the reload.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].progression02, "2");
}

TEST(LevelCompletePanel, ACountUpCutShortByClosingKeepsTheSavedLevel) {
  testsupport::TempDir dir;
  {
    // The inner scope closes the first game completely before the second opens the same directory,
    // so the second sees only what was saved there.
    ScreensFixture f(dir.path());
    startRun(f, 3);
    f.game().gameState = GameState::Completed;
    ASSERT_GE(swapTo(f, Panels::LevelCompletePanel, "LevelCompletePanel"), 0);
    // Past the moment progress is saved, which is as soon as the panel shows, but well short of
    // the count-up at 2.6 s.
    f.runFor(1.0);
    f.e().quitApplication();
  }
  ScreensFixture f(dir.path());
  EXPECT_EQ(f.e().settings().getInt("Coin", 0), 3);  // the count-up never happened
  ASSERT_GE(f.openGame(), 0);
  f.frames(1);
  // The saved level-up flag survived as well: the game opens on the HUD, past the title.
  EXPECT_TRUE(f.shown("HUDPanel"));
  fb::Text* level = f.component<fb::Text>("CurrentLevelText");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->text, "2");
}

}  // namespace
