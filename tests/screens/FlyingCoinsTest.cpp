// The flying coins: how many a burst makes, their pulses and arrivals, the two phases of
// their flight and their removal.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ScreensTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "presentation/HapticKind.h"
#include "rewards/SpreadCollectable.h"
#include "rewards/UICoin.h"

namespace {

using screens_test::kFrame;
using screens_test::ScreensFixture;

// The recorded pulses are looked up by the enum's integer value.
constexpr int kLight = static_cast<int>(HapticKind::LightImpact);

// A constructor cannot use ASSERT, so the outcome of loading is kept in `ok`. Check it before
// touching `spreader`, which is looked up whether or not the scene started.
struct CoinScene {
  explicit CoinScene(uint64_t seed = 11) : f({}, seed) {
    ok = f.e().startWithScene("Coins");
    f.frames(1);
    spreader = f.component<SpreadCollectable>("Spreader");
  }
  // The list is built afresh on each call and leaves out coins already marked destroyed. The scene
  // owns the objects, so the pointers are good only as long as the coins are.
  std::vector<fb::SceneObject*> coins() {
    std::vector<fb::SceneObject*> out;
    for (const auto& o : f.e().scene().objects())
      if (!o->isDestroyed() && o->getComponent<UICoin>()) out.push_back(o.get());
    return out;
  }
  ScreensFixture f;
  bool ok = false;
  SpreadCollectable* spreader = nullptr;
};

TEST(SpreadCollectable, ABurstMakesOneCoinMoreThanSpawnCountEachArrivingWithAPulse) {
  struct Case {
    int spawnCount;
    size_t coins;
  };
  // The count is inclusive: 0 still makes one coin and 3 makes four, so -1 is what it takes to
  // make none.
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{-1, 0}}) {
    SCOPED_TRACE(c.spawnCount);
    CoinScene s;
    ASSERT_TRUE(s.ok);
    s.spreader->spawnCount = c.spawnCount;
    const double burst = s.f.e().time().time();
    s.spreader->Spawn();
    EXPECT_EQ(s.coins().size(), c.coins);
    for (fb::SceneObject* coin : s.coins()) EXPECT_EQ(coin->parent(), &s.spreader->object());

    // Just short of the earliest arrival at 1.6 s, so nothing may have pulsed and the target must
    // still be idle.
    s.f.runFor(1.5);
    EXPECT_TRUE(s.f.haptics.of(kLight).empty());
    EXPECT_EQ(s.f.component<fb::Animator>("Target")->currentState(), "Idle");
    // This brings the clock to 2.1 s and two frames after the burst, beyond the latest arrival
    // allowed below.
    s.f.runFor(0.6 + 2 * kFrame);
    const auto pulses = s.f.haptics.of(kLight);
    ASSERT_EQ(pulses.size(), c.coins);
    for (const auto& p : pulses) {
      // Each coin starts on the frame after the burst and arrives two of its delays later.
      EXPECT_GE(p.time - burst, 1.6 + kFrame - 1e-6);
      // Two equal delays adding up to between 1.6 and 2.0 s mean that each one lies between 0.8
      // and 1.0 s.
      EXPECT_LE(p.time - burst, 2.0 + 2 * kFrame + 1e-6);
    }
    if (c.coins > 0) {
      EXPECT_EQ(s.f.component<fb::Animator>("Target")->currentState(), "CollectableScale");
    }
    // Arriving does not remove a coin. All of them are still there now and gone half a second
    // later.
    EXPECT_EQ(s.coins().size(), c.coins);
    s.f.runFor(0.5);
    EXPECT_TRUE(s.coins().empty());
  }
}

TEST(SpreadCollectable, FlightSpeedsAreDrawnAtCreationWhateverTheSceneSays) {
  std::set<int> speeds, spreadSpeeds;
  // Comparing whole sets checks two things at once: each value turns up for some seed, and no
  // other value ever does. The seeds are fixed, so the result repeats.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    CoinScene s(seed);
    ASSERT_TRUE(s.ok);
    speeds.insert(s.spreader->speed);
    spreadSpeeds.insert(s.spreader->spreadSpeed);
  }
  EXPECT_EQ(speeds, (std::set<int>{8, 9}));
  EXPECT_EQ(spreadSpeeds, (std::set<int>{2, 3}));
}

TEST(UICoin, BurstsWithinTheReachThenClosesOnTheTargetShrinkingAndStraightening) {
  struct Case {
    int rangeX;
    int rangeY;
  };
  // The ranges test the axes apart: with an x range of 0 the coins must stay at exactly x = 0,
  // even while y is free to move.
  for (const Case c : {Case{0, 0}, Case{0, 50}, Case{200, 120}}) {
    SCOPED_TRACE(testing::Message() << c.rangeX << "x" << c.rangeY);
    CoinScene s;
    ASSERT_TRUE(s.ok);
    s.spreader->spawnCount = 5;
    s.spreader->spreadRangeX = c.rangeX;
    s.spreader->spreadRangeY = c.rangeY;
    s.spreader->Spawn();
    const std::vector<fb::SceneObject*> coins = s.coins();

    // The burst: every coin stays under the spreader, within the reach (at most the far end
    // of the range, which the integer draw never reaches).
    bool movedY = false;
    // 45 frames are 0.75 s, less than the shortest delay of 0.8 s, so no coin has yet left the
    // spreader for the target.
    for (int frame = 0; frame < 45; ++frame) {
      s.f.frames(1);
      for (fb::SceneObject* coin : coins) {
        ASSERT_EQ(coin->parent(), &s.spreader->object());
        const fb::Vec3 p = coin->localPosition();
        if (c.rangeX == 0) {
          EXPECT_EQ(p.x, 0.0f);
        }
        EXPECT_LE(std::abs(p.x), static_cast<float>(c.rangeX));
        EXPECT_LE(std::abs(p.y), static_cast<float>(c.rangeY));
        movedY = movedY || p.y != 0.0f;
      }
    }
    // Without this, coins that never moved would pass the checks on the reach.
    if (c.rangeY >= 50) {
      EXPECT_TRUE(movedY);
    }

    // Past the last arrival and before the removal: on the target, straight, and shrunk to
    // just below zero, where the shrinking stops.
    s.f.runFor(2.4 - 45 * kFrame);
    // The pointers were taken at the burst. This stops the test before they are used if any coin
    // has already been removed.
    ASSERT_EQ(s.coins().size(), coins.size());
    for (fb::SceneObject* coin : coins) {
      EXPECT_EQ(coin->parent(), s.f.object("Target"));
      EXPECT_LT(fb::magnitude(coin->localPosition()), 0.5f);
      // A w of 1 or -1 is the unrotated state; both signs mean the same rotation.
      EXPECT_GT(std::abs(coin->localRotation().w), 0.9999f);
      const fb::Vec3 scale = coin->localScale();
      EXPECT_LT(scale.x, 0.0f);
      // The shrinking stops on the first frame that goes below zero, so the overshoot is at most
      // one frame's step.
      EXPECT_GE(scale.x, -static_cast<float>(kFrame) - 1e-4f);
      EXPECT_EQ(scale.x, scale.y);
      EXPECT_EQ(scale.x, scale.z);
    }
  }
}

TEST(UICoin, AHiddenCoinNeverArrivesButIsStillRemoved) {
  CoinScene s;
  ASSERT_TRUE(s.ok);
  s.spreader->Spawn();
  s.f.runFor(0.3);
  // Hidden in mid-flight, before any coin could arrive. The pulses would have come by about 2 s
  // after the burst, and at 2.3 s there are still none.
  s.f.object("Display")->setActive(false);
  s.f.runFor(2.0);
  EXPECT_TRUE(s.f.haptics.of(kLight).empty());
  // Now 2.6 s after the burst: the removal does not depend on the coins being active.
  s.f.runFor(0.3);
  EXPECT_TRUE(s.coins().empty());
}

}  // namespace
