/*
 * Overwrites the camera's raw x after the Body stage, only while enabled.
 */
#include "presentation/LockCameraZ.h"

void LockCameraZ::postPipelineStage(fb::FollowCamera&, fb::CameraStage stage, fb::CameraState& state, float) {
  if (stage == fb::CameraStage::Body && enabled()) state.rawPosition.x = m_XPosition;
}
