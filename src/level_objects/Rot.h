#pragma once
#include "platform/object/Component.h"

// Turns a bar about its own z axis by a fixed number of degrees per frame, slower the
// colder the bar; its Rot_01 pieces share the freeze level `ami` kept here.
class Rot : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Rot>& type);
  // The speed bands of ami: speed_rotate_03 below the first, _02 below the second, _01
  // below the third, speed_rotate above it (and none exactly at it).
  static constexpr float kSlowestBelow = 0.3f;
  static constexpr float kSlowerBelow = 0.6f;
  static constexpr float kSlowBelow = 0.8f;
  bool rotate = false;
  float speed_rotate = 0.0f;
  float speed_rotate_01 = 0.0f;
  float speed_rotate_02 = 0.0f;
  float speed_rotate_03 = 0.0f;
  float ami = 0.0f;

  void onStart() override;
  void onUpdate() override;
};
