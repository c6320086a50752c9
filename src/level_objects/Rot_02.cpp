#include "level_objects/Rot_02.h"

#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Rot_02::onUpdate() {
  if (!rotate) return;
  fb::SceneObject& bar = object();
  bar.setLocalRotation(bar.localRotation() * fb::angleAxis(speed_rotate, fb::Vec3(0.0f, 1.0f, 0.0f)));
}

void Rot_02::describe(fb::TypeBuilder<Rot_02>& type) {
  type.name("Rot_02").field("rotate", &Rot_02::rotate).field("speed_rotate", &Rot_02::speed_rotate);
}
