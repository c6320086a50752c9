#pragma once
#include "platform/object/Component.h"

class Lava_Cube;

// Sits on the laser beam's collider and freezes the lava blocks the beam touches: a small
// bite when it enters one, then a steady drain per physics step while it holds it.
class Lazer_Script : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Lazer_Script>& type);
  // The bite on entering a block and the drain per physics step while the beam holds it.
  static constexpr float kDrain = 0.02f;
  // The level is compared in double against these, as the game always has: with the float
  // steps of kDrain the hold stops at about 0.08, one step past 0.1.
  static constexpr double kPulseAbove = 0.2;
  static constexpr double kHoldAbove = 0.1;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  static Lava_Cube* LavaBlockOf(fb::Collider& other);

  // One hold pulse per beam, for its whole life.
  bool once = false;
};
