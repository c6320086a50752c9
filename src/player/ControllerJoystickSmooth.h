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
  ControllerDirection controllerDirection = ControllerDirection::Horizontal;
  fb::Ref<fb::Joystick> joystick;
  float moveSpeed = 10.0f;
  float rotateSpeed = 10.0f;
  float range = 5.0f;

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

  uint64_t levelStartToken = 0;
};
