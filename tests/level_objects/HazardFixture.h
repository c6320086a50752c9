#pragma once
// Shared by the box and rotating-bar tests: the game's types on the real data folder (so
// the shipped templates are what the tests spawn), a small scene with the game manager, a
// character and a beam, and recorders for haptics and log lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/HapticsLibrary.h"
#include "player/Player.h"
#include "presentation/HapticKind.h"

namespace hazard_test {

constexpr double kFrame = 1.0 / 60.0;

class RecordingHaptics final : public fb::HapticsLibrary {
 public:
  explicit RecordingHaptics(std::vector<int>& out) : out_(out) {}
  void play(int kind) override { out_.push_back(kind); }

 private:
  std::vector<int>& out_;
};

class HazardFixture {
 public:
  explicit HazardFixture(uint64_t seed = 1) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.seed = seed;
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    engine->setHaptics(std::make_unique<RecordingHaptics>(pulses));
    engine->log().setSink([this](fb::LogLevel, std::string_view text) { logs.emplace_back(text); });
    buildScene();
  }

  fb::Scene& scene() { return engine->scene(); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }

  fb::SceneObject* spawn(const std::string& templatePath, fb::Vec3 at = fb::Vec3(0.0f)) {
    fb::Prefab p = engine->prefab(templatePath);
    EXPECT_TRUE(p) << engine->fatalError();
    if (!p) return nullptr;
    return scene().instantiate(*p.root, at, fb::identityRotation());
  }
  fb::SceneObject* find(const std::string& name) const { return engine->scene().find(name, true); }
  // The first object of that name inside a subtree.
  static fb::SceneObject* inside(fb::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (fb::SceneObject* c : root.children())
      if (fb::SceneObject* found = inside(*c, name)) return found;
    return nullptr;
  }
  int countRoots(const std::string& name) const {
    int n = 0;
    for (fb::SceneObject* r : engine->scene().roots()) n += (r->name() == name && !r->isDestroyed()) ? 1 : 0;
    return n;
  }

  int logged(const std::string& line) const { return static_cast<int>(std::count(logs.begin(), logs.end(), line)); }
  int pulsed(HapticKind kind) const {
    return static_cast<int>(std::count(pulses.begin(), pulses.end(), static_cast<int>(kind)));
  }
  void clearRecords() {
    logs.clear();
    pulses.clear();
  }

  // Puts the character at a place at rest, so that the next physics step finds it there.
  void moveRunner(fb::Vec3 at) {
    runner->object().setPosition(at);
    runnerBody->setVelocity(fb::Vec3(0.0f));
  }

  std::unique_ptr<fb::Engine> engine;
  std::vector<int> pulses;
  std::vector<std::string> logs;
  GameManager* game = nullptr;
  Player* runner = nullptr;
  fb::Collider* runnerCollider = nullptr;
  fb::Rigidbody* runnerBody = nullptr;
  fb::Collider* beam = nullptr;

 private:
  void buildScene() {
    fb::Scene& s = engine->startEmptyScene("Hazards");
    std::string error;
    auto data = fb::SceneData::parse(FROSTBEAM_TEST_DIR "/level_objects/fixtures/hazards.json",
                                     "tests/level_objects/fixtures/hazards.json", error);
    ASSERT_TRUE(data) << error;
    std::vector<fb::SceneObject*> roots;
    ASSERT_TRUE(data->build(*engine, s, roots, error)) << error;
    s.bringToLife(roots);
    game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    fb::SceneObject* character = s.find("Character");
    runner = character->getComponent<Player>();
    runnerCollider = character->getComponent<fb::CapsuleCollider>();
    runnerBody = character->getComponent<fb::Rigidbody>();
    beam = s.find("Beam")->getComponent<fb::BoxCollider>();
    game->player = runner;
  }
};

// The angle in degrees of a rotation.
inline float angleOf(fb::Quat q) {
  const float w = std::min(1.0f, std::fabs(q.w));
  return 2.0f * std::acos(w) * fb::rad2deg;
}

}  // namespace hazard_test
