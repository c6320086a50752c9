#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class Animator;
}
class SpreadCollectable;

// One flying coin: it bursts out around its spreader, then closes on the target icon while
// shrinking and straightening; its arrival bumps the icon and gives a light pulse. It removes
// itself 2.5 s after it starts.
class UICoin : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<UICoin>& type);
  // One step of the burst towards the coin's spread point; run after each frame's updates.
  void Spread();

  void onStart() override;
  void onLateUpdate() override;

  fb::Routine WaitForSend();

 private:
  void Fly(float t);

  fb::Ref<SpreadCollectable> spreadCollectable;  // the spreader that made this coin, found at its start
  bool isSpread = true;                          // the coin is bursting outward; false once it flies to the target
  fb::Vec3 euler{0.0f};                          // the coin's start rotation, in degrees about each axis
  fb::Vec3 spreadPositon{0.0f};                  // where the burst carries the coin, in the spreader's local space
  float randomDelay = 0;                         // seconds of each of the coin's two phases
  fb::Ref<fb::Animator> animator;                // the target's animation, played as the coin arrives
};
