#pragma once
// The chest room's tests: a small game scene (the managers, a home and an in-play panel, and a
// chest room of three or five chests with small prize templates) on the fixture data beside
// these tests, and the bonus and regular level templates that lead into it.

#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "rewards/ChestPanel.h"
#include "rewards/ChestUI.h"
#include "rewards/Prize.h"
#include "support/EngineHarness.h"

namespace rewards_test {

using testsupport::kFrame;

class ChestRoomFixture : public testsupport::EngineHarness {
 public:
  // settings are written before the scene loads, as --set does.
  explicit ChestRoomFixture(const std::string& scene = "ChestRoom", uint64_t seed = 3,
                            const std::vector<std::pair<std::string, int>>& settings = {})
      : EngineHarness(testsupport::HarnessOptions("rewards/fixtures", seed)) {
    store(settings);
    loaded = engine->startWithScene(scene);
    frames(1);
  }

  // Shows the chest panel through the panel manager, as the gate does; returns the clock of
  // the frame it came up in.
  double openRoom() {
    game().panelManager->ChangeState(Panels::ChestPanel, true, 0.0f);
    frames(1);
    return now();
  }

  ChestPanel& room() { return *object("ChestPanel")->getComponent<ChestPanel>(); }
  ChestUI& chest(int i) { return *room().chests[i]; }
  Prize* prizeIn(int i) {
    fb::SceneObject* p = chest(i).prize.get();
    return p ? p->getComponent<Prize>() : nullptr;
  }
  int chestState(int i) { return chest(i).animator->getInteger("state"); }
  int keyState(int i) { return room().keys[i]->getComponent<fb::Animator>()->getInteger("state"); }
  bool chestTakesPresses(int i) { return chest(i).object().getComponent<fb::Button>()->acceptsPresses(); }
  float keysAlpha() { return room().keysContainer->getComponent<fb::CanvasGroup>()->alpha; }
  int wallet() { return engine->settings().getInt("Coin", 0); }
  int setting(const std::string& key) { return engine->settings().getInt(key, -1); }

  bool loaded = false;
};

}  // namespace rewards_test
