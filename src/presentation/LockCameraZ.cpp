/*
 * While enabled, overwrites the x of the camera's raw position after the Body stage; other stages
 * pass through unchanged.
 */
#include "presentation/LockCameraZ.h"

#include "platform/object/TypeBuilder.h"

void LockCameraZ::postPipelineStage(fb::FollowCamera&, fb::CameraStage stage, fb::CameraState& state, float) {
  if (stage == fb::CameraStage::Body && enabled()) state.rawPosition.x = m_XPosition;
}

void LockCameraZ::describe(fb::TypeBuilder<LockCameraZ>& type) {
  type.name("LockCameraZ").field("m_XPosition", &LockCameraZ::m_XPosition);
}
