#pragma once
#include "platform/graphics/CameraState.h"
#include "platform/object/Component.h"

namespace fb {

class FollowCamera;

// A component on a rig's object that the rig calls after each stage of its pipeline.
// Switched-off extensions are skipped.
class CameraExtension : public Component {
 public:
  virtual void postPipelineStage(FollowCamera& rig, CameraStage stage, CameraState& state, float deltaTime) = 0;
};

}  // namespace fb
