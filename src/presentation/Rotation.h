#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

// Spins its object about its own axes, for looks only. Each axis is taken after the turns
// before it, so x then y tilts the y turn.
class Rotation : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Rotation>& type);
  bool x = false;        // spin about the object's own x axis (its right)
  bool y = false;        // spin about its own y axis (its up)
  bool z = false;        // spin about its own z axis (its forward)
  bool reverse = false;  // spin the other way about every chosen axis
  int speed = 0;         // degrees per second

  void onLateUpdate() override;

 private:
  void Turn(fb::Vec3 axis, float degrees);
};
