#pragma once
// The chest room's tests: a small game scene (the managers, a home and an in-play panel, and a
// chest room of three or five chests with small prize templates) on the fixture data beside
// these tests, and the bonus and regular level templates that lead into it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "rewards/ChestPanel.h"
#include "rewards/ChestUI.h"
#include "rewards/Prize.h"

namespace rewards_test {

using gameflow_test::kFrame;

class ChestRoomFixture {
 public:
  // settings are written before the scene loads, as --set does.
  explicit ChestRoomFixture(const std::string& scene = "ChestRoom", uint64_t seed = 3,
                            const std::vector<std::pair<std::string, int>>& settings = {}) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.dataRoot = FROSTBEAM_TEST_DIR "/rewards/fixtures";
    cfg.seed = seed;
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    for (const auto& [key, value] : settings) engine->settings().setInt(key, value);
    loaded = engine->startWithScene(scene);
    frames(1);
  }

  fb::Engine& e() { return *engine; }
  GameManager& game() { return *GameManager::Instance(); }
  fb::Scene& scene() { return engine->scene(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  double now() const { return engine->time().time(); }
  // Runs frames until the game clock has reached the time given.
  void runUntil(double time) {
    while (engine->time().time() + 1e-9 < time) engine->frame(kFrame);
  }

  // Runs frames until the condition holds; the clock of that frame, or -1 within the limit.
  template <class Condition>
  double timeWhen(Condition holds, double limitSeconds) {
    const double end = now() + limitSeconds;
    while (now() < end) {
      engine->frame(kFrame);
      if (holds()) return now();
    }
    return -1;
  }

  // Shows the chest panel through the panel manager, as the gate does; returns the clock of
  // the frame it came up in.
  double openRoom() {
    game().panelManager->ChangeState(Panels::ChestPanel, true, 0.0f);
    frames(1);
    return now();
  }

  fb::SceneObject* object(const std::string& name) const { return engine->scene().find(name, true); }
  bool shown(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o != nullptr && o->activeInHierarchy();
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
  std::unique_ptr<fb::Engine> engine;
};

}  // namespace rewards_test
