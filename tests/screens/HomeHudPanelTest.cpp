// The title screen and the in-play screen: their timelines, the analytics Start event, the
// wallet and level texts, and the first touch.

#include <gtest/gtest.h>

#include <limits>

#include "ScreensTestSupport.h"
#include "core/HUDPanel.h"
#include "core/HomePanel.h"
#include "platform/anim/Animator.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

namespace {

using screens_test::kFrame;
using screens_test::kSlack;
using screens_test::ScreensFixture;

// Presses the play button and runs until the HUD is up.
double playFromTitle(ScreensFixture& f) {
  // Gives the game time at which the HUD came up, or a negative value if either wait ran out, so
  // callers need a single check.
  if (f.timeWhen([&] { return f.shown("PlayButton"); }, 2) < 0) return -1;
  f.component<fb::Button>("PlayButton")->click();
  return f.timeWhen([&] { return f.shown("HUDPanel"); }, 2);
}

TEST(HomePanel, TitleAndPlayButtonComeUpInTurnOnEveryLoad) {
  ScreensFixture f;
  double loaded = f.openGame();
  ASSERT_GE(loaded, 0);
  // The first load, then a retry that reloads the scene onto the title screen again: the
  // waits count from each load, not from the start of the game.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    EXPECT_FALSE(f.shown("Title"));
    EXPECT_FALSE(f.shown("PlayButton"));
    // The wait ends on the first frame that shows the title, and the button must still be hidden
    // on that very frame. A wait that ran out gives a negative time and fails the lower bound
    // below.
    const double title = f.timeWhen([&] { return f.shown("Title"); }, 2) - loaded;
    EXPECT_FALSE(f.shown("PlayButton"));
    const double button = f.timeWhen([&] { return f.shown("PlayButton"); }, 2) - loaded;
    EXPECT_GE(title, 0.4 - 1e-6);
    EXPECT_LE(title, 0.4 + kSlack);
    EXPECT_GE(button, 0.8 - 1e-6);
    EXPECT_LE(button, 0.8 + kSlack);

    // Lets both waits finish and the clock move well on, so waits counted from the start of the
    // game would be over at once on the second load.
    f.runFor(1.0);
    f.game().SetState(GameState::Replay);
    f.frames(1);
    // The reload happens within the frame just run, so the second round counts from here.
    loaded = f.e().time().time();
  }
}

TEST(HomePanel, PlayFadesTheTitleOutAndBringsTheHudOneSecondLater) {
  ScreensFixture f;
  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(f.timeWhen([&] { return f.shown("PlayButton"); }, 2), 0);

  const double pressed = f.e().time().time();
  f.component<fb::Button>("PlayButton")->click();
  // Checked with no frame in between: the click itself starts the fade. The game stays in Start,
  // because playing leads to the HUD and only a touch there begins the run.
  EXPECT_EQ(f.component<fb::Animator>("HomePanel")->currentState(), "FadeOut");
  EXPECT_EQ(f.game().gameState, GameState::Start);
  // The event belongs to the HUD's arrival, not to the press, so nothing is reported yet.
  EXPECT_TRUE(f.analytics.of(fb::ProgressionStatus::Start).empty());

  const double hud = f.timeWhen([&] { return f.shown("HUDPanel"); }, 2) - pressed;
  EXPECT_GE(hud, 1.0 - 1e-6);
  EXPECT_LE(hud, 1.0 + kSlack);
  EXPECT_FALSE(f.shown("HomePanel"));
  EXPECT_EQ(f.game().gameState, GameState::Start);

  const auto starts = f.analytics.of(fb::ProgressionStatus::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].progression01, f.e().version());
  EXPECT_EQ(starts[0].progression02, "1");
  // A start has no score, unlike the Fail and Complete events.
  EXPECT_FALSE(starts[0].score.has_value());
}

// A press that has started the game is not taken again: more taps during the fade neither
// restart it nor move the HUD's arrival.
TEST(HomePanel, MoreTapsDuringTheFadeAreNotTakenAgain) {
  ScreensFixture f;
  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(f.timeWhen([&] { return f.shown("PlayButton"); }, 2), 0);
  const double pressed = f.e().time().time();
  fb::Animator* fade = f.component<fb::Animator>("HomePanel");
  f.component<fb::Button>("PlayButton")->click();
  // Halfway through the second between the press and the HUD.
  f.runFor(0.5);
  const float faded = fade->stateTime();
  f.component<fb::Button>("PlayButton")->click();
  EXPECT_EQ(fade->currentState(), "FadeOut");
  // A fade that started over would have its state time back near zero, below the value noted
  // before the second tap.
  EXPECT_GE(fade->stateTime(), faded);
  const double hud = f.timeWhen([&] { return f.shown("HUDPanel"); }, 2) - pressed;
  EXPECT_LE(hud, 1.0 + kSlack);
  // Long enough for a second panel change, had the later tap set one off, to show itself.
  f.runFor(1.5);
  EXPECT_FALSE(f.shown("HomePanel"));
  EXPECT_TRUE(f.shown("HUDPanel"));
}

TEST(HUDPanel, ShowsTheWalletAndLevelsAndFollowsEveryCoin) {
  ScreensFixture f;
  // Stored before the game opens. The three values differ, so a text that reads the wrong setting
  // is caught.
  f.e().settings().setInt("Coin", 12);
  f.e().settings().setInt("Level", 4);
  f.e().settings().setInt("LevelIndex", 2);
  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(playFromTitle(f), 0);

  EXPECT_EQ(f.text("CoinText"), "12");
  EXPECT_EQ(f.text("CurrentLevelText"), "4");
  EXPECT_EQ(f.text("NextLevelText"), "5");
  const auto starts = f.analytics.of(fb::ProgressionStatus::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].progression02, "4");

  // The text is read with no frame in between, so it has to be updated by the coin event itself
  // and not by a later update.
  f.game().coinManager->UpdateCoin(1);
  EXPECT_EQ(f.text("CoinText"), "13");
}

// Progress counters stop at the top of their range, and the HUD says what the next level
// will really be.
TEST(HUDPanel, AStoredLevelAtTheTopOfTheRangeShowsWithoutOverflow) {
  ScreensFixture f;
  // Adding one to the largest int would overflow, so the next level has to stay at the same
  // number.
  f.e().settings().setInt("Level", std::numeric_limits<int>::max());
  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(playFromTitle(f), 0);
  EXPECT_EQ(f.text("CurrentLevelText"), "2147483647");
  EXPECT_EQ(f.text("NextLevelText"), "2147483647");
}

TEST(HUDPanel, FirstTouchStartsTheRunOnceAndHidesTheTipAfterLevelOne) {
  struct Case {
    int level;
    bool tipStays;
  };
  // Level 1 keeps the advice during the run; 2 and 7 stand for the levels after it.
  for (const Case c : {Case{1, true}, Case{2, false}, Case{7, false}}) {
    SCOPED_TRACE(c.level);
    ScreensFixture f;
    f.e().settings().setInt("Level", c.level);
    ASSERT_GE(f.openGame(), 0);
    ASSERT_GE(playFromTitle(f), 0);
    // Frames without a touch must neither start the run nor hide the tip, on whichever level.
    f.frames(5);
    EXPECT_EQ(f.game().gameState, GameState::Start);
    EXPECT_TRUE(f.shown("Tip"));

    f.e().input().pointerDown(fb::Vec2(540, 900));
    f.frames(1);
    EXPECT_EQ(f.game().gameState, GameState::Play);
    EXPECT_EQ(f.shown("Tip"), c.tipStays);

    // The run has ended some other way; later touches must not start it again.
    f.e().input().pointerUp();
    f.frames(1);
    // If the panel still answered touches, the next press would put the state back to Play.
    f.game().SetState(GameState::GameOver);
    f.e().input().pointerDown(fb::Vec2(300, 700));
    f.frames(3);
    EXPECT_EQ(f.game().gameState, GameState::GameOver);
  }
}

TEST(HUDPanel, AFingerAlreadyDownStartsTheRunOnThePanelsFirstFrame) {
  ScreensFixture f;
  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(f.timeWhen([&] { return f.shown("PlayButton"); }, 2), 0);
  f.component<fb::Button>("PlayButton")->click();
  // The finger goes down during the fade, before the HUD is up, and is never lifted. The panel
  // therefore has to look at whether a finger is held, not only at new presses.
  f.e().input().pointerDown(fb::Vec2(540, 300));
  ASSERT_GE(f.timeWhen([&] { return f.shown("HUDPanel"); }, 2), 0);
  EXPECT_EQ(f.game().gameState, GameState::Start);  // shown after this frame's updates
  f.frames(1);
  EXPECT_EQ(f.game().gameState, GameState::Play);
}

TEST(HUDPanel, OpensOnTheFrameAfterCreationAfterACompletedLevel) {
  ScreensFixture f;
  // The flag a completed level leaves behind. It sends this load to the HUD, past the title.
  f.e().settings().setInt("LevelUp", 1);
  f.e().settings().setInt("Level", 3);
  f.e().settings().setInt("LevelIndex", 2);
  ASSERT_GE(f.openGame(), 0);
  // The swap is not made on the frame that creates the scene but on the one after it.
  EXPECT_FALSE(f.shown("HUDPanel"));
  f.frames(1);
  EXPECT_TRUE(f.shown("HUDPanel"));
  EXPECT_FALSE(f.shown("HomePanel"));
  // The flag is used up by the load, so a later retry of this level comes back to the title.
  EXPECT_EQ(f.e().settings().getInt("LevelUp", -1), 0);
  EXPECT_EQ(f.text("CurrentLevelText"), "3");
  const auto starts = f.analytics.of(fb::ProgressionStatus::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].progression02, "3");

  // The title would come up 0.4 s after a normal load, so a full second shows that its timeline is
  // not running behind the HUD.
  f.runFor(1.0);
  EXPECT_FALSE(f.shown("Title"));
}

TEST(HUDPanel, RaisesLevelStartOnEveryShowAndStopsFollowingTheWalletWhenHidden) {
  ScreensFixture f;
  int raised = 0;
  // The event is static and outlives this test's game, while the handler refers to a local. It has
  // to be unsubscribed before the function ends.
  const auto token = HUDPanel::LevelStart.subscribe([&] { ++raised; });
  // Taken before the game opens, so the checks below measure the change and do not rely on the
  // list being empty.
  const size_t coinHandlers = CoinManager::UpdateCoinText.subscriberCount();

  ASSERT_GE(f.openGame(), 0);
  ASSERT_GE(playFromTitle(f), 0);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(CoinManager::UpdateCoinText.subscriberCount(), coinHandlers + 1);

  f.game().panelManager->ChangeState(Panels::HUDPanel, false, 0);
  f.frames(2);
  ASSERT_FALSE(f.shown("HUDPanel"));
  EXPECT_EQ(CoinManager::UpdateCoinText.subscriberCount(), coinHandlers);
  const std::string before = f.text("CoinText");
  // The wallet grows while the panel is hidden, and the old text must stay.
  f.game().coinManager->UpdateCoin(5);
  EXPECT_EQ(f.text("CoinText"), before);

  f.game().panelManager->ChangeState(Panels::HUDPanel, true, 0);
  f.frames(2);
  EXPECT_EQ(raised, 2);
  // Showing the panel again reads the wallet afresh, so the coins missed while it was hidden
  // appear.
  EXPECT_EQ(f.text("CoinText"), "5");
  HUDPanel::LevelStart.unsubscribe(token);
}

// On the shipped game: every third session is a bonus level, and its HUD says so.
TEST(HUDPanel, ABonusLevelSaysSoOnTheHud) {
  for (const int session : {3, 4}) {
    SCOPED_TRACE(session);
    testsupport::EngineHarness h;
    h.e().settings().setInt("Session", session);
    ASSERT_TRUE(h.e().loadBuildList() && h.e().startWithScene("Game")) << h.e().fatalError();
    h.frames(60);
    h.expectComponent<HomePanel>("HomePanel").Play();
    ASSERT_GE(h.timeWhen([&] { return h.shown("HUDPanel"); }, 2), 0);
    const bool bonus = h.game().levelManager->IsBonusLevel();
    // Checked against the session number first; otherwise a bonus that never came and a badge that
    // never showed would agree with each other below.
    EXPECT_EQ(bonus, session == 3);
    EXPECT_EQ(h.shown("BonusBadge"), bonus);
    // The wording is there in both sessions; what tells them apart is whether the badge is shown.
    EXPECT_EQ(h.expectComponent<fb::Text>("BonusText").text, "BONUS");
  }
}

}  // namespace
