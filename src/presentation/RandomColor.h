#pragma once
#include "platform/object/Component.h"

// Gives its object a colour of its own once, at creation, drawn from ranges of hue,
// saturation and value (each 0 to 1).
class RandomColor : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<RandomColor>& type);
  float hueMin = 0;         // lowest hue drawn, 0..1
  float hueMax = 1;         // highest hue drawn, 0..1
  float saturationMin = 0;  // lowest saturation drawn, 0..1
  float saturationMax = 1;  // highest saturation drawn, 0..1
  float valueMin = 0;       // lowest brightness drawn, 0..1
  float valueMax = 1;       // highest brightness drawn, 0..1

  void onCreate() override;
};
