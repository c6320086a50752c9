#include "level_objects/Rot_02.h"

#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Rot_02::onUpdate() {
  if (!rotate) return;
  fb::SceneObject& bar = object();
  bar.setLocalRotation(bar.localRotation() * fb::angleAxis(speed_rotate, fb::Vec3(0.0f, 1.0f, 0.0f)));
}

namespace {
// The turning speeds (speed_rotate, degrees a frame) the levels are laid out for.
constexpr float kSlowest = 1.0f;
constexpr float kFastest = 1.2f;
}  // namespace

void Rot_02::describe(fb::TypeBuilder<Rot_02>& type) {
  type.name("Rot_02")
      .field("rotate", &Rot_02::rotate)
      .field("speed_rotate", &Rot_02::speed_rotate)
      // Faster, the arm comes round more often than the beam can freeze it from the centre line
      // and stands somewhere else when the runner arrives than the levels were laid out for.
      .piece({.kind = "sweeper",
              .inWay = true,
              .freezes = true,
              .warm = true,
              .sweepArms = "Rot_03",
              .ranges = {{"speed_rotate", kSlowest, kFastest, "turns at", "degrees a frame", "hub"}}});
}
