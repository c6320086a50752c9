/*
 * Follows coins from a pick-up into the stored wallet and the count of the current level. The
 * wallet lives in the settings and outlasts a scene, while the level count and its multiplier
 * start afresh with each new manager.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "progress/CoinManager.h"

namespace {

using gameflow_test::GameFixture;

CoinManager& freshWallet(GameFixture& f) { return f.startWith<CoinManager>("GameManager"); }

TEST(CoinManagerTest, EachPickUpReachesTheWalletAtOnceAndIsAnnounced) {
  GameFixture f;
  CoinManager& coins = freshWallet(f);
  EXPECT_EQ(coins.GetTotalCoin(), 0);
  fb::Object owner;
  std::vector<int> seenTotals;
  // The event is static and the callback captures locals, so it has to be unsubscribed before the
  // test ends.
  const auto token = CoinManager::UpdateCoinText.subscribe([&] { seenTotals.push_back(coins.GetTotalCoin()); }, &owner);
  for (int i = 0; i < 5; ++i) coins.UpdateCoin(1);
  CoinManager::UpdateCoinText.unsubscribe(token);
  // One event per coin, each raised after the total was written.
  EXPECT_EQ(seenTotals, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(coins.LevelCoin(), 5);

  // The count at the end of a level adds the level's coins a second time.
  coins.UpdateCoin(coins.LevelCoin());
  EXPECT_EQ(coins.GetTotalCoin(), 10);
  EXPECT_EQ(coins.LevelCoin(), 10);
  EXPECT_EQ(f.e().settings().getInt("Coin", -1), 10);
}

TEST(CoinManagerTest, AmountsAreTakenAsTheyComeAndTheSceneCountStartsAtZero) {
  GameFixture f;
  CoinManager& coins = freshWallet(f);
  coins.UpdateCoin(3);
  coins.UpdateCoin(0);
  coins.UpdateCoin(-5);
  EXPECT_EQ(coins.GetTotalCoin(), -2);
  EXPECT_EQ(coins.LevelCoin(), -2);
  // The multiplier scales only the level count, -2 times 3, and leaves the wallet at -2, as the
  // next scene shows.
  coins.Multiplier(3);
  EXPECT_EQ(coins.Multiplier(), 3);
  EXPECT_EQ(coins.LevelCoin(), -6);

  CoinManager& next = freshWallet(f);
  EXPECT_EQ(next.LevelCoin(), 0);
  EXPECT_EQ(next.Multiplier(), 1);
  EXPECT_EQ(next.GetTotalCoin(), -2);
}

TEST(CoinManagerTest, AWalletAtTheTopStaysThere) {
  GameFixture f;
  CoinManager& coins = freshWallet(f);
  // One below the limit, so adding 5 would overflow; the total stops at INT_MAX instead, and so
  // does the multiplied level count.
  f.e().settings().setInt("Coin", INT_MAX - 1);
  coins.UpdateCoin(5);
  EXPECT_EQ(coins.GetTotalCoin(), INT_MAX);
  coins.UpdateCoin(INT_MAX);
  coins.Multiplier(4);
  EXPECT_EQ(coins.LevelCoin(), INT_MAX);
}

}  // namespace
