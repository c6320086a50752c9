#pragma once
#include "platform/object/Component.h"

// Removes its own object after a lifetime, counted in shown frames only; spawned effects
// carry it so they clean up after themselves.
class Destroy_Dude : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Destroy_Dude>& type);
  float DesDuration = 0.0f;  // lifetime in seconds

  void onUpdate() override;

 private:
  float desTimer = 0.0f;  // seconds since it became active
};
