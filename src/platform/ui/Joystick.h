#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

// An on-screen stick: a press inside its rectangle grabs it, and dragging within a circle
// of handleRange (in units of half the rectangle) gives axes in -1..1.
class Joystick : public Component {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;

  float horizontal() const { return axes_.x; }
  float vertical() const { return axes_.y; }
  Vec2 direction() const { return axes_; }
  bool isHeld() const { return held_; }

 private:
  friend class UiSystem;
  Vec2 axes_{0.0f};
  bool held_ = false;
};

}  // namespace fb
