#pragma once
#include "platform/object/Component.h"

// Turns a bar about its own y axis by a fixed number of degrees per frame until one of its
// Rot_03 pieces freezes.
class Rot_02 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Rot_02>& type);
  bool rotate = false;        // the bar turns while set; a frozen piece clears it
  float speed_rotate = 0.0f;  // degrees per frame

  void onUpdate() override;
};
