#include "level_objects/Rot.h"

#include "level_objects/Rot_01.h"
#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Rot::onStart() { ami = 1.0f; }

void Rot::onUpdate() {
  if (!rotate) return;
  float degrees = 0.0f;
  if (ami < kSlowestBelow) {
    degrees = speed_rotate_03;
  } else if (ami < kSlowerBelow) {
    degrees = speed_rotate_02;
  } else if (ami < kSlowBelow) {
    degrees = speed_rotate_01;
  } else if (ami > kSlowBelow) {
    degrees = speed_rotate;
  } else {
    // Exactly on the first band edge the bar holds still for a frame, as it always has.
    return;
  }
  // Per frame, not per second: the bar turns faster on a faster device.
  fb::SceneObject& bar = object();
  bar.setLocalRotation(bar.localRotation() * fb::angleAxis(degrees, fb::Vec3(0.0f, 0.0f, 1.0f)));
}

void Rot::describe(fb::TypeBuilder<Rot>& type) {
  type.name("Rot")
      .field("rotate", &Rot::rotate)
      .field("speed_rotate", &Rot::speed_rotate)
      .field("speed_rotate_01", &Rot::speed_rotate_01)
      .field("speed_rotate_02", &Rot::speed_rotate_02)
      .field("speed_rotate_03", &Rot::speed_rotate_03)
      .field("ami", &Rot::ami)
      // The bars sweep through the beam wherever the runner is: no aiming.
      .piece({.kind = "windmill bar", .inWay = true, .freezes = true, .warm = true, .freezePart = "Rot_01"})
      // Frozen as its pieces judge it, in double precision.
      .danger([](const Rot& bar) {
        return static_cast<double>(bar.ami) < Rot_01::kFreezesBelow ? fb::PieceDanger::Safe : fb::PieceDanger::Freeze;
      });
}
