// The chest room: placement of the prizes, the keys and their icons, the lock between
// choices, the reveal and banking of prizes, the end of the room and the additional keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChestRoomFixture.h"
#include "platform/object/Scene.h"
#include "platform/ui/Text.h"
#include "rewards/SpreadCollectable.h"
#include "rewards/UICoin.h"

namespace {

using rewards_test::ChestRoomFixture;
using PrizeType = ChestUI::PrizeType;

constexpr double kSlack = 1.0 / 60.0 + 1e-6;
// A chosen chest pays its prize this long after the choice.
constexpr double kBankedAt = ChestUI::kRevealAfter + ChestUI::kBankAfter;

int countOf(const std::vector<int>& v, int value) { return static_cast<int>(std::count(v.begin(), v.end(), value)); }

TEST(ChestRoom, PlacementGivesTheBestPrizeToAsManyChestsAsAskedAndNoMore) {
  struct Case {
    int bestPrizeCount;
    int bestChests;
    int countLeft;
  };
  // Each best prize dealt takes one off the count: 5 asked for with three chests deals 3 and
  // leaves 2. A negative count deals none and stays as it was.
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {5, 3, 2}, {-2, 0, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bestPrizeCount);
    // Each case needs a fresh room, because a room deals its prizes only once. The count has to be
    // set before the panel first shows, which is when the dealing happens.
    ChestRoomFixture f;
    ASSERT_TRUE(f.loaded) << f.e().fatalError();
    f.room().bestPrizeCount = c.bestPrizeCount;
    f.openRoom();
    // One entry per chest: 1 for the best prize, 0 for a normal one.
    const std::vector<int>& positions = f.room().positions;
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(countOf(positions, 1), c.bestChests);
    EXPECT_EQ(countOf(positions, 0), 3 - c.bestChests);
    EXPECT_EQ(f.room().bestPrizeCount, c.countLeft);
    for (int i = 0; i < 3; ++i) {
      // Each chest holds a hidden copy of the template its entry asks for, in its container;
      // only normal prizes spray coins, towards the room's counter.
      fb::SceneObject* copy = f.chest(i).prize.get();
      ASSERT_NE(copy, nullptr);
      EXPECT_FALSE(copy->activeSelf());
      EXPECT_EQ(copy->parent(), f.chest(i).container.get());
      EXPECT_EQ(f.chest(i).parent.get(), &f.room());
      const Prize* prize = f.prizeIn(i);
      ASSERT_NE(prize, nullptr);
      EXPECT_EQ(prize->type, positions[i] == 1 ? PrizeType::Best : PrizeType::Normal);
      if (prize->type == PrizeType::Normal) {
        EXPECT_EQ(prize->spreadCollectable->targetObject.get(), f.room().spreadTarget.get());
      }
    }
  }
}

TEST(ChestRoom, TheBestPrizeLandsOnEveryChestAcrossRooms) {
  int seen[3] = {0, 0, 0};
  // The seeds are fixed, so the tally is the same on each run. An even spread would be 10 per
  // chest; the bound of 4 catches a chest that is left out or strongly disfavoured.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    ChestRoomFixture f("ChestRoom", seed);
    f.openRoom();
    const std::vector<int>& positions = f.room().positions;
    // Exactly one best prize also guarantees that the search below finds an entry, which keeps the
    // index within seen.
    ASSERT_EQ(countOf(positions, 1), 1);
    ++seen[std::find(positions.begin(), positions.end(), 1) - positions.begin()];
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_GE(seen[i], 4) << "chest " << i << " held the best prize " << seen[i] << " times in 30";
}

TEST(ChestRoom, ShowingThePanelAgainDealsNothingNew) {
  ChestRoomFixture f;
  f.openRoom();
  // Comparing the pointer after the second showing proves that the copy was kept, not replaced by
  // an equal one.
  fb::SceneObject* first = f.chest(0).prize.get();
  f.object("ChestPanel")->setActive(false);
  f.frames(1);
  f.openRoom();
  EXPECT_EQ(f.room().positions.size(), 3u);
  EXPECT_EQ(f.chest(0).prize.get(), first);
}

TEST(ChestRoom, KeysAreSpentFromTheEndAndOnlyOnClosedChests) {
  ChestRoomFixture f;
  const double start = f.openRoom();
  ASSERT_TRUE(f.chestTakesPresses(2));

  f.room().ChooseChest(2);
  EXPECT_EQ(f.room().keyCount, 2);
  EXPECT_TRUE(f.chest(2).IsOpenned());
  EXPECT_EQ(f.chestState(2), 2);
  EXPECT_EQ(f.keyState(2), 1);
  EXPECT_EQ(f.keyState(1), 0);
  EXPECT_EQ(f.keyState(0), 0);
  EXPECT_FALSE(f.room().runIdle);
  // Locked from the next frame until half a second after the choice.
  EXPECT_TRUE(f.chestTakesPresses(0));
  f.frames(1);
  EXPECT_FALSE(f.chestTakesPresses(0));
  EXPECT_FALSE(f.chestTakesPresses(2));
  f.runUntil(f.now() + 0.45);
  EXPECT_FALSE(f.chestTakesPresses(0));
  f.runUntil(start + ChestPanel::kRelockAfter + kSlack);
  EXPECT_TRUE(f.chestTakesPresses(0));
  EXPECT_TRUE(f.chestTakesPresses(2)) << "opened chests take presses again too";

  // Pressing the opened chest, or an index outside the room, changes nothing.
  f.room().ChooseChest(2);
  f.room().ChooseChest(3);
  f.room().ChooseChest(-1);
  EXPECT_EQ(f.room().keyCount, 2);
  EXPECT_EQ(f.keyState(1), 0);

  f.room().ChooseChest(0);
  EXPECT_EQ(f.room().keyCount, 1);
  EXPECT_EQ(f.keyState(1), 1);
  EXPECT_EQ(f.keyState(0), 0);
}

TEST(ChestRoom, AChoiceWithNoKeyLeftSpendsNothingAndOpensNothing) {
  ChestRoomFixture f("WideChestRoom");
  f.openRoom();
  f.room().ChooseChest(0);
  f.runUntil(f.now() + 0.6);
  f.room().ChooseChest(1);
  f.runUntil(f.now() + 0.6);
  ASSERT_EQ(f.room().keyCount, 1);
  // Two chests pressed within one frame, before the lock lands.
  f.room().ChooseChest(2);
  f.room().ChooseChest(3);
  EXPECT_EQ(f.room().keyCount, 0);
  EXPECT_TRUE(f.chest(2).IsOpenned());
  EXPECT_FALSE(f.chest(3).IsOpenned());
  EXPECT_NE(f.chestState(3), 2);
  // Longer than the second a reveal takes, so a wrongly started one would show.
  f.runUntil(f.now() + 1.5);
  EXPECT_FALSE(f.chest(3).prize->activeSelf()) << "its prize is never revealed";
  EXPECT_TRUE(f.chest(3).chest->activeSelf());
}

TEST(ChestRoom, APrizeIsRevealedAfterOneSecondAndBankedAfterTwoPointNine) {
  ChestRoomFixture f;
  f.e().settings().setInt("Coin", 40);
  const double start = f.openRoom();
  EXPECT_EQ(f.room().coinText->text, "40");
  // Find a chest with a normal prize and one with the best.
  int normal = -1, best = -1;
  for (int i = 0; i < 3; ++i) (f.room().positions[i] == 1 ? best : normal) = i;
  ASSERT_GE(normal, 0);
  ASSERT_GE(best, 0);

  f.room().ChooseChest(normal);
  f.runUntil(start + ChestUI::kRevealAfter - kSlack);
  EXPECT_TRUE(f.chest(normal).chest->activeSelf());
  f.runUntil(start + ChestUI::kRevealAfter + 2 * kSlack);
  EXPECT_FALSE(f.chest(normal).chest->activeSelf());
  ASSERT_TRUE(f.chest(normal).prize->activeSelf());
  const Prize& paid = *f.prizeIn(normal);
  EXPECT_GE(paid.coin, 10);
  EXPECT_LT(paid.coin, 20);
  EXPECT_EQ(paid.coinText->text, std::to_string(paid.coin));
  std::vector<UICoin*> flying;
  f.scene().findComponents<UICoin>(flying);
  EXPECT_EQ(flying.size(), 3u) << "spawnCount 2 makes three coins";

  f.runUntil(start + kBankedAt - kSlack);
  EXPECT_EQ(f.wallet(), 40);
  f.runUntil(start + kBankedAt + kSlack);
  EXPECT_EQ(f.wallet(), 40 + paid.coin);
  EXPECT_EQ(f.room().coinText->text, std::to_string(40 + paid.coin));
  EXPECT_TRUE(f.room().runIdle) << "keys are left, so the nudging comes back";

  const double second = f.now();
  f.room().ChooseChest(best);
  f.runUntil(second + ChestUI::kRevealAfter + 2 * kSlack);
  EXPECT_EQ(f.prizeIn(best)->coin, 100);
  EXPECT_EQ(f.prizeIn(best)->coinText->text, "100");
  flying.clear();
  f.scene().findComponents<UICoin>(flying);
  EXPECT_TRUE(flying.empty()) << "the best prize sprays no coins";
  f.runUntil(second + kBankedAt + kSlack);
  EXPECT_EQ(f.wallet(), 40 + paid.coin + 100);
}

// The last choice ends the room 2.5 s after it, before its prize would be banked at 2.9 s:
// a prize that has been shown is paid all the same, once, as the room ends.
TEST(ChestRoom, TheThirdChoiceEndsTheRoomWithEveryShownPrizePaid) {
  ChestRoomFixture f;
  f.e().settings().setInt("Coin", 7);
  const double start = f.openRoom();
  f.room().ChooseChest(0);
  f.runUntil(start + 0.6);
  f.room().ChooseChest(1);
  f.runUntil(start + 1.2);
  const double last = f.now();
  f.room().ChooseChest(2);
  EXPECT_EQ(f.room().keyCount, 0);
  // Nothing is offered: every chest is open.
  f.runUntil(last + ChestUI::kRevealAfter + 2 * kSlack);
  EXPECT_FALSE(f.shown("AdditionalKeyButton"));
  EXPECT_FALSE(f.shown("NoThanksButton"));
  EXPECT_TRUE(f.shown("KeysContainer"));
  ASSERT_TRUE(f.chest(2).prize->activeSelf()) << "the last prize is revealed";
  const int all = 7 + f.prizeIn(0)->coin + f.prizeIn(1)->coin + f.prizeIn(2)->coin;

  f.runUntil(last + ChestPanel::kEndAfterLastChest - kSlack);
  EXPECT_EQ(f.setting("Key"), -1);
  EXPECT_EQ(f.wallet(), all - f.prizeIn(2)->coin) << "the first two are banked on their own time";
  // A handle, not an address: the new manager may well be made where the old one was.
  const fb::Ref<GameManager> before = GameManager::Instance();
  f.runUntil(last + ChestPanel::kEndAfterLastChest + 2 * kSlack);
  EXPECT_EQ(f.setting("Key"), 0);
  EXPECT_TRUE(!before && GameManager::Instance() != nullptr) << "the game scene was loaded again";
  EXPECT_FALSE(f.shown("ChestPanel"));
  EXPECT_EQ(f.wallet(), all);
  f.runUntil(last + 4.0);
  EXPECT_EQ(f.wallet(), all) << "paid once, not again when its banking would have fallen due";
}

TEST(ChestRoom, RunningOutWithChestsClosedOffersMoreKeysOnce) {
  ChestRoomFixture f("WideChestRoom");
  f.openRoom();
  for (int i = 0; i < 2; ++i) {
    f.room().ChooseChest(i);
    f.runUntil(f.now() + 0.6);
  }
  const double out = f.now();
  f.room().ChooseChest(2);
  ASSERT_EQ(f.room().keyCount, 0);
  EXPECT_EQ(f.keyState(0), 1);
  f.frames(1);
  const float fading = f.keysAlpha();
  EXPECT_LT(fading, 1.0f);
  EXPECT_GT(fading, 0.0f);
  f.runUntil(out + ChestPanel::kKeysFadeTime + 2 * kSlack);
  EXPECT_EQ(f.keysAlpha(), 0.0f);
  EXPECT_TRUE(f.shown("KeysContainer"));
  EXPECT_FALSE(f.shown("AdditionalKeyButton"));

  f.runUntil(out + ChestPanel::kOfferAfter + 2 * kSlack);
  EXPECT_FALSE(f.shown("KeysContainer"));
  EXPECT_TRUE(f.shown("AdditionalKeyButton"));
  EXPECT_TRUE(f.shown("NoThanksButton"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.keyState(i), 0) << "key " << i << " is reset for the next round";
    EXPECT_EQ(f.room().keys[i]->child(0)->localScale(), fb::Vec3(1.0f));
  }
  EXPECT_FALSE(f.chestTakesPresses(3));

  // The offer's button, pressed as a player would.
  f.object("AdditionalKeyButton")->getComponent<fb::Button>()->click();
  EXPECT_EQ(f.room().keyCount, 3);
  EXPECT_TRUE(f.room().AdditionalKeysTaken());
  f.frames(1);
  EXPECT_TRUE(f.shown("KeysContainer"));
  EXPECT_FALSE(f.shown("AdditionalKeyButton"));
  EXPECT_FALSE(f.shown("NoThanksButton"));
  EXPECT_TRUE(f.chestTakesPresses(3));
  f.runUntil(f.now() + ChestPanel::kKeysFadeTime + kSlack);
  EXPECT_EQ(f.keysAlpha(), 1.0f);

  f.room().ChooseChest(3);
  EXPECT_EQ(f.room().keyCount, 2);
  EXPECT_EQ(f.keyState(2), 1);
  // A second grant in the same room is refused.
  f.room().TakeAdditionalKeys();
  EXPECT_EQ(f.room().keyCount, 2);
  EXPECT_FALSE(f.object("AdditionalKeyButton")->getComponent<fb::Button>()->interactable);
}

TEST(ChestRoom, TheLastClosedChestEndsTheRoomEvenWithKeysToSpare) {
  ChestRoomFixture f("WideChestRoom");
  f.openRoom();
  for (int i = 0; i < 3; ++i) {
    f.room().ChooseChest(i);
    f.runUntil(f.now() + 0.6);
  }
  f.runUntil(f.now() + 0.5);
  f.room().TakeAdditionalKeys();
  f.frames(1);
  f.room().ChooseChest(3);
  f.runUntil(f.now() + 0.6);
  const double last = f.now();
  f.room().ChooseChest(4);
  ASSERT_EQ(f.room().keyCount, 1);
  // A handle, not an address: the new manager may well be made where the old one was.
  const fb::Ref<GameManager> before = GameManager::Instance();
  f.runUntil(last + ChestPanel::kEndAfterLastChest + 2 * kSlack);
  EXPECT_EQ(f.setting("Key"), 0);
  EXPECT_TRUE(!before && GameManager::Instance() != nullptr);
}

TEST(ChestRoom, NoThanksEndsTheRoomAtOncePayingThePrizesShownButNotYetBanked) {
  ChestRoomFixture f("WideChestRoom");
  f.openRoom();
  for (int i = 0; i < 3; ++i) {
    f.room().ChooseChest(i);
    f.runUntil(f.now() + 0.5 + kSlack);
  }
  f.runUntil(f.now() + 0.6);
  ASSERT_TRUE(f.shown("NoThanksButton"));
  int shown = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f.chest(i).prize->activeSelf()) << i;
    shown += f.prizeIn(i)->coin;
  }
  ASSERT_EQ(f.wallet(), 0) << "none banked yet";
  // A handle, not an address: the new manager may well be made where the old one was.
  const fb::Ref<GameManager> before = GameManager::Instance();
  f.object("NoThanksButton")->getComponent<fb::Button>()->click();
  EXPECT_EQ(f.setting("Key"), -1);
  f.frames(1);
  EXPECT_EQ(f.setting("Key"), 0);
  EXPECT_TRUE(!before && GameManager::Instance() != nullptr);
  f.runUntil(f.now() + 3.0);
  EXPECT_EQ(f.wallet(), shown);
}

TEST(ChestRoom, ChestsAreNudgedInTurnAndStoppedOneSecondAfterEachNudge) {
  ChestRoomFixture f;
  const double start = f.openRoom();
  // The first pass starts at once: chest 0 now, then one every 0.15 s.
  EXPECT_EQ(f.chestState(0), 1);
  EXPECT_EQ(f.chestState(1), 0);
  EXPECT_NEAR(f.timeWhen([&] { return f.chestState(1) == 1; }, 1) - start, ChestPanel::kNudgeStep, 2 * kSlack);
  EXPECT_NEAR(f.timeWhen([&] { return f.chestState(2) == 1; }, 1) - start, 2 * ChestPanel::kNudgeStep, 3 * kSlack);
  // Chest 0 was nudged again before its first stop, which sets 0 all the same.
  EXPECT_NEAR(f.timeWhen([&] { return f.chestState(0) == 0; }, 2) - start, ChestUI::kStopAfter, kSlack);
  ASSERT_GT(f.timeWhen([&] { return f.chestState(0) == 1; }, 1), 0);

  // Opened less than a second after a nudge, the chest still gets that nudge's stop.
  const double opened = f.now();
  f.room().ChooseChest(0);
  EXPECT_EQ(f.chestState(0), 2);
  const double stopped = f.timeWhen([&] { return f.chestState(0) == 0; }, 2);
  ASSERT_GT(stopped, 0);
  EXPECT_LE(stopped - opened, 1.0 + kSlack);
  // The pass that had begun runs out, then the nudging ends: no chest is nudged again.
  f.runUntil(opened + 0.5);
  EXPECT_FALSE(f.room().runIdle);
  f.runUntil(opened + 1.6);
  EXPECT_EQ(f.chestState(1), 0);
  EXPECT_EQ(f.chestState(2), 0);
  EXPECT_LT(f.timeWhen([&] { return f.chestState(1) == 1 || f.chestState(2) == 1; }, 1.2), 0);
}

TEST(ChestRoom, ChoosingThroughTheChestButtonsGoesThroughTheRoom) {
  ChestRoomFixture f;
  f.openRoom();
  // The button has to pass its own chest's index, 1, and have the same effect as calling
  // ChooseChest(1).
  f.object("ChestButton1")->getComponent<fb::Button>()->click();
  EXPECT_TRUE(f.chest(1).IsOpenned());
  EXPECT_EQ(f.room().keyCount, 2);
  EXPECT_EQ(f.keyState(2), 1);
  // Chose only reveals: no key is spent and the chest is not marked opened.
  f.chest(0).Chose();
  f.runUntil(f.now() + 1.1);
  EXPECT_TRUE(f.chest(0).prize->activeSelf());
  EXPECT_FALSE(f.chest(0).IsOpenned());
  EXPECT_EQ(f.room().keyCount, 2);
}

}  // namespace
