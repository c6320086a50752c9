#pragma once
#include "platform/object/Component.h"

class Lava_Cube;

// Sits on the laser beam's collider and freezes the lava blocks the beam touches: a small
// bite when it enters one, then a steady drain per physics step while it holds it.
class Lazer_Script : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Lazer_Script>& type);
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  static Lava_Cube* LavaBlockOf(fb::Collider& other);

  // One hold pulse per beam, for its whole life.
  bool once = false;
};
