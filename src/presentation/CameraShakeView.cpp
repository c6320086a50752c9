#include "presentation/CameraShakeView.h"

#include "platform/graphics/FollowCamera.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "presentation/CameraShake.h"

void CameraShakeView::postPipelineStage(fb::FollowCamera& rig, fb::CameraStage stage, fb::CameraState& state, float) {
  // Last, and as a correction: the aim is not turned back onto the target, so the whole
  // picture jolts rather than swinging about the runner.
  if (stage != fb::CameraStage::Finalize || !enabled()) return;
  if (const CameraShake* shake = rig.object().getComponent<CameraShake>())
    state.positionCorrection += shake->displacement();
}

void CameraShakeView::describe(fb::TypeBuilder<CameraShakeView>& type) { type.name("CameraShakeView"); }
