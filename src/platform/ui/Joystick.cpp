/*
 * Turns a pointer position into stick axes and moves the knob to match. Each drag computes the
 * axes afresh from the stick's rectangle on the screen, so nothing builds up between calls.
 * Whoever drives the stick keeps the order grab, drag, release, as drag does not look at held_.
 */
#include "platform/ui/Joystick.h"

#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/RectTransform.h"

namespace fb {

Vec2 Joystick::axesFor(Vec2 offset, Vec2 halfSize, float handleRange, float deadZone) {
  const Vec2 reach = halfSize * handleRange;
  // Written as a negation so that NaN also ends here, before the division.
  if (!(reach.x > 0.0f && reach.y > 0.0f)) return Vec2(0.0f);
  Vec2 axes = offset / reach;
  const float length = glm::length(axes);
  // The dead zone cuts without rescaling: with 0.2, the length jumps from 0 to just over 0.2.
  if (!(length > deadZone)) return Vec2(0.0f);
  // Keeps the direction and shortens the length to 1: (1.2, 1.6) becomes (0.6, 0.8).
  if (length > 1.0f) axes /= length;
  return axes;
}

void Joystick::grab() { held_ = true; }

void Joystick::drag(Vec2 pointer) {
  const RectTransform::Rect r = RectTransform::screenRectOf(object());
  axes_ = axesFor(pointer - r.centre(), r.size() * 0.5f, handleRange, deadZone);
  moveHandle();
}

void Joystick::release() {
  held_ = false;
  axes_ = Vec2(0.0f);
  moveHandle();
}

void Joystick::onHide() {
  // Without this a stick hidden in mid-drag would keep reporting its last axes.
  if (held_) release();
}

// The knob is a child anchored at the stick's centre: it follows the drag by as far as the
// axes reach, in the stick's own units.
void Joystick::moveHandle() {
  SceneObject* knob = handle.get();
  if (!knob) return;
  const RectTransform::Rect r = RectTransform::rectOf(object());
  const Vec2 offset = axes_ * r.size() * 0.5f * handleRange;
  if (RectTransform* rt = knob->getComponent<RectTransform>()) {
    rt->anchoredPosition = offset;
  } else {
    const Vec3 p = knob->localPosition();
    knob->setLocalPosition(Vec3(offset, p.z));
  }
}

void Joystick::describe(TypeBuilder<Joystick>& type) {
  type.name("Joystick")
      .field("handleRange", &Joystick::handleRange)
      .field("deadZone", &Joystick::deadZone)
      .field("handle", &Joystick::handle);
}

}  // namespace fb
