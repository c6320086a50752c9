/*
 * Shakes an object by placing it at a random offset from a remembered position on each frame until
 * the time runs out, then restores that position and disables itself.
 */
#include "presentation/CameraShake.h"

#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "presentation/SettingKeys.h"

void CameraShake::onShow() { originalPos = object().localPosition(); }

void CameraShake::ShakeCamera(float duration, float amount) {
  // A player sensitive to motion sees the hit without the camera jolting.
  if (engine().settings().getInt(kReducedMotionSetting, 0) != 0) return;
  setEnabled(true);
  shakeDuration = duration;
  shakeAmount = amount;
  shaketrue = true;
}

fb::Vec3 CameraShake::displacement() const {
  if (!shaketrue) return fb::Vec3(0.0f);
  return object().localPosition() - originalPos;
}

void CameraShake::onUpdate() {
  if (!shaketrue) return;
  fb::SceneObject& self = object();
  if (shakeDuration > 0) {
    // Measured from the resting place, not the last position, so offsets never add up: with amount
    // 0.3 the object stays within 0.3 of it.
    self.setLocalPosition(originalPos + engine().random().insideUnitSphere() * shakeAmount);
    shakeDuration -= engine().time().deltaTime() * decreaseFactor;
    return;
  }
  // Restored before disabling, so the next enabling records the true resting place.
  self.setLocalPosition(originalPos);
  shaketrue = false;
  setEnabled(false);
}

void CameraShake::describe(fb::TypeBuilder<CameraShake>& type) {
  type.name("CameraShake").field("shaketrue", &CameraShake::shaketrue);
}
