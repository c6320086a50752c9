#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class Player;

// Carries its object forward along its own axis while a run is played, at the speed the
// character's flags call for: carried by lava, blocked, skating, firing or running.
class Movement : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Movement>& type);
  float speed = 0.0f;       // forward speed in units per second while the laser is wanted (shoot)
  int run_speed = 0;        // forward speed in units per second while running without the laser
  int mos_speed_01 = 0;     // forward speed in units per second while skating (mos_01)
  fb::Ref<Player> player;   // the character whose flags choose the speed
  float lava_speed = 0.0f;  // forward speed in units per second while the character's lava flag is set

  void onUpdate() override;

 private:
  // Units per second for the flags as they stand now; the first match wins.
  float ChooseSpeed() const;
};
