#pragma once
// The screens' tests: the game scene of the fixture beside these tests (the managers, a
// skin manager and the four screens with their widgets), with recorders for analytics and
// haptics.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "core/GameManager.h"
#include "platform/object/SceneObject.h"

namespace screens_test {

using gameflow_test::kFrame;
using gameflow_test::ProgressionEvent;
using gameflow_test::Pulse;

// A little more than one frame: what a timed step may come late by.
constexpr double kSlack = kFrame + 1e-6;

class ScreensFixture {
 public:
  explicit ScreensFixture(std::string dataFolder = {}, uint64_t seed = 11) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.dataRoot = FROSTBEAM_TEST_DIR "/screens/fixtures";
    cfg.dataFolder = std::move(dataFolder);
    cfg.seed = seed;
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    engine->setAnalytics(std::make_unique<gameflow_test::RecordingAnalytics>(initialized, events));
    engine->setHaptics(std::make_unique<gameflow_test::RecordingHaptics>(pulses));
    engine->setBuildList({"Loading", "Game"});
  }

  fb::Engine& e() { return *engine; }
  GameManager& game() { return *GameManager::Instance(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  void runFor(double seconds) {
    const double end = engine->time().time() + seconds;
    while (engine->time().time() + 1e-9 < end) engine->frame(kFrame);
  }

  // Opens the game scene from another one, at the end of a frame, as a running game does.
  // Returns the game clock at which the scene came to life.
  double openGame() {
    if (!engine->startWithScene("Loading")) return -1;
    frames(30);
    engine->loadScene("Game");
    frames(1);
    return engine->scene().name() == "Game" ? engine->time().time() : -1;
  }

  // Runs frames until the condition holds and returns the game clock of the frame in which
  // it first did; -1 when it did not within the limit.
  template <class Condition>
  double timeWhen(Condition holds, double limitSeconds) {
    const double end = engine->time().time() + limitSeconds;
    while (engine->time().time() < end) {
      engine->frame(kFrame);
      if (holds()) return engine->time().time();
    }
    return -1;
  }

  fb::SceneObject* object(const std::string& name) const { return engine->scene().find(name, true); }
  bool shown(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o != nullptr && o->activeInHierarchy();
  }
  template <class T>
  T* component(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o ? o->getComponent<T>() : nullptr;
  }

  // Events and pulses of one kind.
  std::vector<ProgressionEvent> eventsOf(fb::ProgressionStatus status) const {
    std::vector<ProgressionEvent> out;
    for (const ProgressionEvent& ev : events)
      if (ev.status == status) out.push_back(ev);
    return out;
  }
  std::vector<Pulse> pulsesOf(int kind) const {
    std::vector<Pulse> out;
    for (const Pulse& p : pulses)
      if (p.kind == kind) out.push_back(p);
    return out;
  }

  int initialized = 0;
  std::vector<ProgressionEvent> events;
  std::vector<Pulse> pulses;
  std::unique_ptr<fb::Engine> engine;
};

}  // namespace screens_test
