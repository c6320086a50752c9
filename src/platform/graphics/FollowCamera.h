#pragma once
#include <vector>

#include "platform/graphics/CameraState.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {

class CameraExtension;

// A follow-camera rig. Each frame, after the after-frame calls, it builds the camera state
// in four stages: body (placed at the follow target plus an offset in the world, approached
// with damping), aim (turned to look at the aim target plus an offset), noise (a gentle
// sway, off by default) and finalize; after each, every enabled extension on its object
// may change the state. The shown rig with the highest priority is the one the view uses.
class FollowCamera : public Component {
 public:
  static void describe(TypeBuilder<FollowCamera>& type);
  Ref<SceneObject> follow;
  Ref<SceneObject> lookAt;  // absent: aim at the follow target
  Vec3 followOffset{0.0f, 6.0f, -8.0f};
  Vec3 damping{1.0f, 1.0f, 1.0f};  // seconds to close most of the gap, per axis; 0 is rigid
  Vec3 aimOffset{0.0f, 1.0f, 4.0f};
  float aimDamping = 0.2f;
  float noiseAmplitude = 0.0f;
  float noiseFrequency = 0.5f;
  float fieldOfView = 60.0f;
  int priority = 10;
  // The view cuts to this rig and away from it instead of blending: for a rig somewhere else
  // entirely (a stage far off the level), where a blend would sweep across everything between.
  bool cut = false;

  void setFollow(SceneObject* target) { follow = target; }
  const CameraState& state() const { return state_; }
  // Runs the pipeline once; the graphics system calls it every frame.
  void updateRig(float deltaTime);
  // Jumps to the goal without damping (the first frame, or after a cut).
  void snap() { snapped_ = false; }

  void onShow() override;
  void onHide() override;

 private:
  void runExtensions(CameraStage stage, float deltaTime);
  CameraState state_;
  Vec3 bodyPosition_{0.0f};
  Quat aimRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float noiseTime_ = 0;
  bool snapped_ = false;
  std::vector<CameraExtension*> extensions_;
};

}  // namespace fb
