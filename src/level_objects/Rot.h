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
  bool rotate = false;           // the bar turns while set; a frozen piece clears it
  float speed_rotate = 0.0f;     // degrees per frame while ami is above 0.8
  float speed_rotate_01 = 0.0f;  // degrees per frame while ami is from 0.6 to 0.8
  float speed_rotate_02 = 0.0f;  // degrees per frame while ami is from 0.3 to 0.6
  float speed_rotate_03 = 0.0f;  // degrees per frame while ami is below 0.3
  float ami = 0.0f;              // the bar's freeze level, shared by its pieces: 1 when first active, lower is colder

  void onStart() override;
  void onUpdate() override;
};
