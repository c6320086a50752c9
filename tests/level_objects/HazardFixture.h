#pragma once
// Shared by the box and rotating-bar tests: the game's types on the real data folder (so
// the shipped templates are what the tests spawn), a small scene with the game manager, a
// character and a beam, with haptics and log lines recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "presentation/HapticKind.h"
#include "support/EngineHarness.h"

namespace hazard_test {

using testsupport::kFrame;

class HazardFixture : public testsupport::EngineHarness {
 public:
  explicit HazardFixture(uint64_t seed = 1) : EngineHarness(testsupport::HarnessOptions("", seed)) {
    recordHaptics();
    recordLog();
    buildScene();
  }

  void clearRecords() {
    log.clear();
    haptics.clear();
  }
  // The run camera is jolting: a death or a shatter started a shake.
  bool cameraShaking() { return cameraShake() && cameraShake()->shaketrue; }
  CameraShake* cameraShake() { return game().camera_dude->getComponent<CameraShake>(); }

  // Puts the character at a place at rest, so that the next physics step finds it there.
  void moveRunner(fb::Vec3 at) {
    runner->object().setPosition(at);
    runnerBody->setVelocity(fb::Vec3(0.0f));
  }

  Player* runner = nullptr;
  fb::Collider* runnerCollider = nullptr;
  fb::Rigidbody* runnerBody = nullptr;
  fb::Collider* beam = nullptr;

 private:
  void buildScene() {
    ASSERT_TRUE(loadScene("level_objects/fixtures/hazards.json", "Hazards"));
    ASSERT_NE(GameManager::Instance(), nullptr);
    fb::SceneObject* character = scene().find("Character");
    runner = character->getComponent<Player>();
    runnerCollider = character->getComponent<fb::CapsuleCollider>();
    runnerBody = character->getComponent<fb::Rigidbody>();
    beam = scene().find("Beam")->getComponent<fb::BoxCollider>();
    game().player = runner;
  }
};

// The angle in degrees of a rotation.
inline float angleOf(fb::Quat q) {
  const float w = std::min(1.0f, std::fabs(q.w));
  return 2.0f * std::acos(w) * fb::kRadToDeg;
}

}  // namespace hazard_test
