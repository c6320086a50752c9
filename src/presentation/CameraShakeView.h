#pragma once
#include "platform/graphics/CameraExtension.h"

// Carries the jitter of the CameraShake on the rig's own object into the view. The rig
// places the camera from its follow target, never from its own object, so without this a
// shake would move an object nobody looks through.
class CameraShakeView : public fb::CameraExtension {
 public:
  static void describe(fb::TypeBuilder<CameraShakeView>& type);

  void postPipelineStage(fb::FollowCamera& rig, fb::CameraStage stage, fb::CameraState& state,
                         float deltaTime) override;
};
