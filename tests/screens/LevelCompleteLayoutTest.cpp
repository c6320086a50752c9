// The shipped level-complete screen over the runner's win pose: the message, the wallet, the
// level's coins and the button lie clear of the runner, and the flying coins pass under the
// "+N" rather than over it, for the whole count-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HomePanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "support/EngineHarness.h"
#include "support/ScreenProjection.h"

namespace {

using testsupport::ScreenBox;

TEST(LevelCompleteLayout, NothingOfThePanelCoversTheRunnerAndTheCoinsFlyUnderTheirCount) {
  testsupport::EngineHarness h;
  ASSERT_TRUE(h.e().loadBuildList() && h.e().startWithScene("Game")) << h.e().fatalError();
  h.frames(60);
  h.expectComponent<HomePanel>("HomePanel").Play();
  h.frames(70);
  h.e().input().pointerDown(fb::Vec2(540.0f, 900.0f));
  h.frames(2);
  ASSERT_EQ(h.game().gameState, GameState::Play);
  // Straight to the line with a level's worth of coins: the screen is what is measured.
  h.game().coinManager->UpdateCoin(12);
  h.game().player->object().setPosition(fb::Vec3(0.0f, 0.2f, 196.0f));
  ASSERT_GE(h.timeWhen([&] { return h.shown("LevelCompletePanel"); }, 10), 0);

  const fb::Text& count = h.expectComponent<fb::Text>("LevelCoinText");
  EXPECT_EQ(count.text, "+12");
  std::vector<fb::UiDrawItem> items;
  int framesWithCoins = 0;
  const double shownAt = h.now();
  while (h.now() < shownAt + 2.8) {
    h.frames(1);
    h.e().system<fb::UiSystem>()->collectDrawItems(items);
    int countAt = -1;
    int lastCoin = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      if (items[i].text == &count) countAt = i;
      if (items[i].image && items[i].image->object().name() == "FlyingCoin") lastCoin = i;
    }
    if (lastCoin < 0) continue;
    ++framesWithCoins;
    EXPECT_LT(lastCoin, countAt) << "a coin drawn over the +N, " << h.now() - shownAt << " s in";
  }
  EXPECT_GT(framesWithCoins, 60) << "the coins flew";

  // The win pose at the end of the count-up, with everything the panel shows.
  const ScreenBox runner = testsupport::meshesOnScreen(h.e(), h.game().player->object());
  ASSERT_FALSE(runner.empty());
  for (const char* part : {"LevelCompleteText", "LevelCollectable", "NextButton"}) {
    SCOPED_TRACE(part);
    ASSERT_TRUE(h.shown(part));
    EXPECT_FALSE(testsupport::widgetOnScreen(h.expectObject(part)).overlaps(runner));
  }
}

}  // namespace
