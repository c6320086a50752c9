// Two thousand loads of the game scene in one process, as a long session of replays does:
// memory settles after the first few, and the process-wide events (the four of the game's
// flow and the character's RagdollSpawned) keep the same number of subscribers. Part of scripts/test --long only; it
// takes a minute or more.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/GameComponents.h"
#include "core/HUDPanel.h"
#include "platform/loop/Engine.h"
#include "player/ControllerSwipeDetector.h"
#include "player/Player.h"
#include "presentation/SkinManager.h"
#include "progress/CoinManager.h"

namespace {

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

struct Subscribers {
  size_t coin, levelStart, skin, swipe, ragdoll;
  bool operator==(const Subscribers&) const = default;
};

Subscribers subscribers() {
  return {CoinManager::UpdateCoinText.subscriberCount(), HUDPanel::LevelStart.subscriberCount(),
          SkinManager::OnChange.subscriberCount(), ControllerSwipeDetector::OnSwipe.subscriberCount(),
          Player::RagdollSpawned.subscriberCount()};
}

}  // namespace

TEST(Soak, TwoThousandSceneLoadsSettleInMemoryAndSubscribers) {
  if (std::getenv("FROSTBEAM_LONG") == nullptr) GTEST_SKIP() << "a long test: run scripts/test --long";
  fb::EngineConfig config;
  config.echoLog = false;
  fb::Engine engine(config);
  registerGameComponents(engine);
  ASSERT_TRUE(engine.loadBuildList()) << engine.fatalError();
  ASSERT_TRUE(engine.startWithScene("Game")) << engine.fatalError();
  long settled = 0;
  Subscribers first{};
  for (int load = 1; load <= 2000; ++load) {
    engine.loadScene("Game");
    for (int frame = 0; frame < 3; ++frame) engine.frame(1.0 / 60.0);
    ASSERT_TRUE(engine.fatalError().empty()) << engine.fatalError();
    if (load == 10) {
      settled = residentBytes();
      first = subscribers();
    }
    if (load > 10) {
      ASSERT_EQ(subscribers(), first) << "after load " << load;
    }
  }
  EXPECT_LT(residentBytes() - settled, 1 << 20)
      << "resident memory grew by " << (residentBytes() - settled) << " bytes";
}
