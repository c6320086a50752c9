#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Joystick.h"
#include "player/ControllerDirection.h"

// Moves its object in world space from an on-screen joystick, once per physics step while
// a run is played: along x, along z, freely with turning, or towards the edge of the range
// in one of four directions.
class ControllerJoystickSmooth : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ControllerJoystickSmooth>& type);
  ControllerDirection controllerDirection = ControllerDirection::Horizontal;  // which axes the joystick steers
  fb::Ref<fb::Joystick> joystick;  // the on-screen joystick whose axes (-1..1) are read; found at each level's start
  float moveSpeed = 10.0f;         // units per second along one axis or the line; in Both, the approach rate per second
  float rotateSpeed = 10.0f;       // turning rate per second, in Both only
  float range = 5.0f;  // limit of x (Horizontal) or z (Vertical) in units, and the target coordinate of Line

  void onStart() override;
  void onFixedUpdate() override;
  void onDestroy() override;

 private:
  void FindJoystick();
  void MoveHorinzontal();
  void MoveVertical();
  void MoveJoystick();
  void MoveDefaultDirection();
  float Horizontal() const;
  float Vertical() const;

  uint64_t levelStartToken = 0;  // this controller's handler on the in-play panel's LevelStart event
};
