#pragma once
#include "platform/graphics/CameraExtension.h"

// Holds the camera at one x while the rig follows the character along the other two axes.
// Pinned right after the body stage, so aim, noise and the final stage start from it.
class LockCameraZ : public fb::CameraExtension {
 public:
  static void describe(fb::TypeBuilder<LockCameraZ>& type);
  float m_XPosition = 10;  // the x coordinate the camera is held at

  void postPipelineStage(fb::FollowCamera& rig, fb::CameraStage stage, fb::CameraState& state,
                         float deltaTime) override;
};
