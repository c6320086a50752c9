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

  fb::Ref<SpreadCollectable> spreadCollectable;
  bool isSpread = true;
  fb::Vec3 euler{0.0f};
  fb::Vec3 spreadPositon{0.0f};
  float randomDelay = 0;
  fb::Ref<fb::Animator> animator;
};
