/*
 * Spins its object a little each frame about any of its own three axes. onLateUpdate works out the
 * frame's angle from speed, in degrees per second, and Turn applies it one axis at a time.
 */
#include "presentation/Rotation.h"

#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "presentation/SettingKeys.h"

void Rotation::onLateUpdate() {
  // The spin of coins, chests and the shop's turntable is decoration: it stands still for a
  // player who asked for reduced motion.
  if (engine().settings().getInt(kReducedMotionSetting, 0) != 0) return;
  const float degrees = engine().time().deltaTime() * static_cast<float>(speed);
  fb::SceneObject& self = object();
  // Each axis is read after the turns before it, so with several switched on the order x, y, z
  // affects the result.
  if (x) Turn(self.right(), degrees);
  if (y) Turn(self.up(), degrees);
  if (z) Turn(self.forward(), degrees);
}

void Rotation::Turn(fb::Vec3 axis, float degrees) {
  fb::SceneObject& self = object();
  fb::Vec3 position = self.position();
  fb::Quat rotation = self.rotation();
  // The pivot is the object's own position, so it turns on the spot.
  fb::rotateAround(position, rotation, position, reverse ? -axis : axis, degrees);
  self.setPositionAndRotation(position, rotation);
}

void Rotation::describe(fb::TypeBuilder<Rotation>& type) {
  type.name("Rotation")
      .field("x", &Rotation::x)
      .field("y", &Rotation::y)
      .field("z", &Rotation::z)
      .field("reverse", &Rotation::reverse)
      .field("speed", &Rotation::speed);
}
