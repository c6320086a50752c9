#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/HapticsLibrary.h"

namespace playertest {

// Keeps every haptic kind that reaches the library.
class RecordingHaptics : public fb::HapticsLibrary {
 public:
  explicit RecordingHaptics(std::vector<int>& out) : out_(out) {}
  void play(int kind) override { out_.push_back(kind); }

 private:
  std::vector<int>& out_;
};

// A headless engine with the game's types, a fixture scene from tests/player/fixtures, the
// log lines and haptics it produced, and helpers to drive frames and the pointer.
class PlayerTestScene {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit PlayerTestScene(const std::string& fixture = "") : engine_(config()) {
    registerGameComponents(engine_);
    engine_.setHaptics(std::make_unique<RecordingHaptics>(haptics));
    engine_.log().setSink([this](fb::LogLevel level, std::string_view text) {
      (level == fb::LogLevel::Info ? logLines : errorLines).emplace_back(text);
    });
    fb::Scene& scene = engine_.startEmptyScene("Game");
    if (fixture.empty()) return;
    const std::string path = std::string(FROSTBEAM_TEST_DIR) + "/player/fixtures/" + fixture;
    std::string error;
    auto data = fb::SceneData::parse(path, "tests/player/fixtures/" + fixture, error);
    std::vector<fb::SceneObject*> roots;
    if (!data || !data->build(engine_, scene, roots, error)) {
      ADD_FAILURE() << error;
      return;
    }
    scene.bringToLife(roots);
  }

  fb::Engine& engine() { return engine_; }
  fb::Scene& scene() { return engine_.scene(); }
  fb::Input& input() { return engine_.input(); }

  void frames(int n = 1, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine_.frame(dt);
  }

  fb::SceneObject& object(const std::string& name) {
    fb::SceneObject* o = scene().find(name, true);
    EXPECT_NE(o, nullptr) << "no object named " << name;
    return *o;
  }

  template <class T>
  T& component(const std::string& objectName) {
    T* c = object(objectName).getComponent<T>();
    EXPECT_NE(c, nullptr) << "no such component on " << objectName;
    return *c;
  }

  GameManager& game() {
    GameManager* g = GameManager::Instance();
    EXPECT_NE(g, nullptr);
    return *g;
  }

  // The run starts; the components see it from the next frame on.
  void play() { game().SetState(GameState::Play); }

  size_t count(const std::vector<std::string>& lines, const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines) n += l == text ? 1 : 0;
    return n;
  }
  size_t logged(const std::string& text) const { return count(logLines, text); }

  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;
  std::vector<int> haptics;

 private:
  static fb::EngineConfig config() {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    return cfg;
  }

  fb::Engine engine_;
};

}  // namespace playertest
