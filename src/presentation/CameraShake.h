#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

// Jitters its object around where it stood when last enabled, for as long as a shake
// lasts, then puts it back and switches itself off.
class CameraShake : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<CameraShake>& type);
  bool shaketrue = false;  // a shake is running

  // Enables the component first, so a shake from idle records the resting place anew; a
  // shake started while another runs keeps the old one.
  void ShakeCamera(float duration, float amount);
  // How far the object stands from its resting place: zero while idle.
  fb::Vec3 displacement() const;

  void onShow() override;
  void onUpdate() override;

 private:
  float shakeDuration = 0;  // seconds left of the current shake
  float shakeAmount = 0;    // radius of the jitter, in local units
  // Seconds of shake used up per second: a shake of d seconds lasts d seconds.
  float decreaseFactor = 1;
  fb::Vec3 originalPos{0.0f};  // the local position to jitter around and to come back to
};
