#pragma once
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"

// A coin on the track: pays one coin the moment the character runs into it, plays its
// pick-up, shows its label and effect when asked to, and is gone 0.45 s later.
class Coin : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Coin>& type);
  // Long enough for the pick-up animation to play out.
  static constexpr double kRemoveAfter = 0.45;
  fb::Prefab increaseText;    // a label spawned on pick-up
  fb::Prefab particle;        // the pick-up effect
  bool showText = false;      // spawn increaseText on pick-up
  bool showParticle = false;  // spawn particle on pick-up

  void onTriggerBegin(fb::Collider& other) override;

 private:
  void Spawn(const fb::Prefab& effect);
};
