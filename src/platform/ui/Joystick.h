#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {

// An on-screen stick: a press inside its rectangle grabs it, and dragging within a circle
// of handleRange (in units of half the rectangle) gives axes in -1..1.
class Joystick : public Component {
 public:
  static void describe(TypeBuilder<Joystick>& type);
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  Ref<SceneObject> handle;  // optional knob, moved with the drag

  float horizontal() const { return axes_.x; }
  float vertical() const { return axes_.y; }
  Vec2 direction() const { return axes_; }
  bool isHeld() const { return held_; }

  // Axes for a pointer offset from the stick's centre, in screen pixels, with the stick's
  // half size on the screen: within the unit circle, zero inside the dead zone.
  static Vec2 axesFor(Vec2 offset, Vec2 halfSize, float handleRange, float deadZone);

  void onHide() override;

 private:
  friend class UiSystem;
  void grab();
  void drag(Vec2 pointer);
  void release();
  void moveHandle();

  Vec2 axes_{0.0f};
  bool held_ = false;
};

}  // namespace fb
