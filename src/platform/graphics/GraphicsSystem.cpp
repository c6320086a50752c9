/*
 * Updates the active rigs once a frame, picks the live one by priority and derives the view from
 * its state, either copied or blended from the view before the change. The audio listener is then
 * placed from the finished view, so FollowView has to run first. Loading a scene forgets the rigs
 * and any blend under way.
 */
#include "platform/graphics/GraphicsSystem.h"

#include <algorithm>

#include "platform/graphics/FollowCamera.h"
#include "platform/loop/Engine.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/SceneObject.h"
#include "platform/services/SettingsStore.h"

namespace fb {

void GraphicsSystem::add(FollowCamera& rig) {
  if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
}

void GraphicsSystem::remove(FollowCamera& rig) {
  std::erase(rigs_, &rig);
  // Leaves no pointer to a rig that is going away. liveCuts_ and liveFollow_ stay, as the next
  // change of rig still reads them.
  if (live_ == &rig) live_ = nullptr;
}

void GraphicsSystem::sceneLoaded(Scene&) {
  rigs_.clear();
  live_ = nullptr;
  liveFollow_ = nullptr;
  liveCuts_ = false;
  goRound_ = false;
  hasView_ = false;
  blendLeft_ = 0.0f;
  view_ = CameraState{};
  view_.rawPosition = Vec3(0.0f, 6.0f, -8.0f);
  view_.rawOrientation = lookRotation(Vec3(0.0f, -0.5f, 1.0f));
}

void GraphicsSystem::afterLateUpdate(Engine& engine) {
  FollowView(engine);
  // The ears go where the eyes are: the mixer hears from the view this frame ends with.
  if (live_) {
    const Quat turn = view_.finalOrientation();
    engine.audio().setListener(view_.finalPosition(), turn * Vec3(0.0f, 0.0f, 1.0f), turn * Vec3(0.0f, 1.0f, 0.0f));
  }
}

void GraphicsSystem::FollowView(Engine& engine) {
  if (!engine.hasScene()) return;
  const float dt = engine.time().deltaTime();
  FollowCamera* best = nullptr;
  for (FollowCamera* rig : rigs_) {
    if (!rig->isActiveAndEnabled()) continue;
    rig->updateRig(dt);
    // Every active rig has been updated by now, not just the winner, so a rig that takes over is
    // already up to date.
    if (!best || rig->priority >= best->priority) best = rig;
  }
  // With no active rig the view stays as it was.
  if (!best) return;
  const CameraState& goal = best->state();
  if (best != live_) {
    if (best->cut || liveCuts_) {
      blendLeft_ = 0.0f;
    } else if (hasView_ && blendTime > 0.0f) {
      const bool gentle = engine.settings().getInt(kReducedMotionSetting, 0) != 0;
      // Starting from the view, not the old rig, keeps a change in the middle of another blend
      // free of jumps.
      blendFrom_ = view_;
      blendLength_ = gentle ? blendTime * kGentleBlendFactor : blendTime;
      blendLeft_ = blendLength_;
      goRound_ = !gentle && path_.begin(blendFrom_, goal, engine.scene(), best->follow.get(), liveFollow_.get());
    }
    live_ = best;
    liveCuts_ = best->cut;
  }
  liveFollow_ = best->follow.get();
  if (blendLeft_ > 0.0f) {
    blendLeft_ = std::max(0.0f, blendLeft_ - dt);
    // The goal is read afresh each frame, so the blend ends on a moving rig. With 0.6 of 0.8
    // seconds left, t is 0.25 and eased about 0.16.
    const float t = 1.0f - blendLeft_ / blendLength_;
    const float eased = t * t * (3.0f - 2.0f * t);
    if (goRound_) {
      path_.at(blendFrom_, goal, eased, view_);
    } else {
      view_.rawPosition = lerp(blendFrom_.finalPosition(), goal.finalPosition(), eased);
      view_.rawOrientation = slerp(blendFrom_.finalOrientation(), goal.finalOrientation(), eased);
      view_.fieldOfView = lerp(blendFrom_.fieldOfView, goal.fieldOfView, eased);
      // The final poses blended above already contain the corrections; keeping them would apply
      // them twice.
      view_.positionCorrection = Vec3(0.0f);
      view_.orientationCorrection = identityRotation();
      view_.hasPivot = false;
    }
  } else {
    view_ = goal;
  }
  hasView_ = true;
}

}  // namespace fb
