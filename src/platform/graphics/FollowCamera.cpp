/*
 * Builds a camera pose each frame from what the rig follows and what it aims at, calling the
 * extensions on its object between stages. The graphics system calls updateRig while the rig is
 * shown, since onShow and onHide enter and withdraw it there. The damped values live on in
 * bodyPosition_ and aimRotation_, and state_ is refilled from them, so a position an extension
 * writes steers that frame's aim without entering the next frame's damping.
 */
#include "platform/graphics/FollowCamera.h"

#include <cmath>

#include "platform/graphics/CameraExtension.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

namespace {
// Exponential approach: after `seconds` about 99 % of the gap is closed, whatever the frame rate.
float approachFactor(float seconds, float dt) {
  // Zero closes the whole gap at once, and the division below never sees it.
  if (seconds <= 0.0f) return 1.0f;
  // With seconds = 1 and dt = 1/60 a step closes about 7.4 % of the gap; sixty of them leave
  // exp(-4.6), about 1 %.
  return 1.0f - std::exp(-4.6f * dt / seconds);
}
}  // namespace

void FollowCamera::onShow() {
  // The first update after showing lands on the goal instead of gliding from where the rig stood
  // when it was hidden.
  snapped_ = false;
  if (GraphicsSystem* system = scene().engine().system<GraphicsSystem>()) system->add(*this);
}

void FollowCamera::onHide() {
  if (GraphicsSystem* system = scene().engine().system<GraphicsSystem>()) system->remove(*this);
}

void FollowCamera::runExtensions(CameraStage stage, float deltaTime) {
  // Gathered anew for each stage into a member vector, which keeps its storage between calls.
  extensions_.clear();
  object().getComponents(extensions_);
  for (CameraExtension* e : extensions_)
    if (e->enabled()) e->postPipelineStage(*this, stage, state_, deltaTime);
}

void FollowCamera::updateRig(float deltaTime) {
  SceneObject* target = follow.get();
  const Vec3 targetPos = target ? target->position() : object().position();
  state_.fieldOfView = fieldOfView;
  // Corrections start from none each frame, so what extensions add does not pile up.
  state_.positionCorrection = Vec3(0.0f);
  state_.orientationCorrection = identityRotation();

  // Body: where the camera stands.
  const Vec3 goal = targetPos + followOffset;
  if (!snapped_) {
    bodyPosition_ = goal;
  } else {
    bodyPosition_.x += (goal.x - bodyPosition_.x) * approachFactor(damping.x, deltaTime);
    bodyPosition_.y += (goal.y - bodyPosition_.y) * approachFactor(damping.y, deltaTime);
    bodyPosition_.z += (goal.z - bodyPosition_.z) * approachFactor(damping.z, deltaTime);
  }
  state_.rawPosition = bodyPosition_;
  runExtensions(CameraStage::Body, deltaTime);

  // Aim: look at the aim target from wherever the body stage (and its extensions) put us.
  SceneObject* aimAt = lookAt.get() ? lookAt.get() : target;
  const Vec3 aimPoint = (aimAt ? aimAt->position() : targetPos) + aimOffset;
  state_.hasPivot = target != nullptr;
  state_.pivot = targetPos;
  state_.aimPoint = aimPoint;
  // Measured from the state's position rather than bodyPosition_, so the aim allows for an
  // extension that moved the camera.
  const Quat wanted = lookRotation(aimPoint - state_.rawPosition);
  aimRotation_ = snapped_ ? slerp(aimRotation_, wanted, approachFactor(aimDamping, deltaTime)) : wanted;
  state_.rawOrientation = aimRotation_;
  runExtensions(CameraStage::Aim, deltaTime);

  // Noise: a slow handheld sway.
  if (noiseAmplitude > 0.0f) {
    // The phase is summed up step by step, so a change of noiseFrequency alters the pace without a
    // jump. At 0.5 the first sine takes two seconds a cycle.
    noiseTime_ += deltaTime * noiseFrequency;
    const float a = noiseAmplitude;
    state_.orientationCorrection =
        fromEulerDegrees(Vec3(a * std::sin(noiseTime_ * 6.283f), a * std::sin(noiseTime_ * 4.1f + 1.3f), 0.0f));
  }
  runExtensions(CameraStage::Noise, deltaTime);

  runExtensions(CameraStage::Finalize, deltaTime);
  // Set last, because both the body and the aim stage test it.
  snapped_ = true;
}

void FollowCamera::describe(TypeBuilder<FollowCamera>& type) {
  type.name("FollowCamera")
      .field("follow", &FollowCamera::follow)
      .field("lookAt", &FollowCamera::lookAt)
      .field("followOffset", &FollowCamera::followOffset)
      .field("damping", &FollowCamera::damping)
      .field("aimOffset", &FollowCamera::aimOffset)
      .field("aimDamping", &FollowCamera::aimDamping)
      .field("noiseAmplitude", &FollowCamera::noiseAmplitude)
      .field("noiseFrequency", &FollowCamera::noiseFrequency)
      .field("fieldOfView", &FollowCamera::fieldOfView)
      .field("priority", &FollowCamera::priority)
      .field("cut", &FollowCamera::cut);
}

}  // namespace fb
