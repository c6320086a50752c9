#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}
class Player;

// The finish line: registers itself with the game manager for the progress bar, and on the
// character's first crossing ends the run well: second camera, win pose, laser off, state
// Completed, win effect, success pulse, and the level-complete screen two seconds later.
class Win_Dude : public fb::Component {
 public:
  fb::Ref<fb::SceneObject> part;

  void onStart() override;
  void onTriggerBegin(fb::Collider& other) override;
  // The HUD goes at once, the level-complete panel comes 2 s later.
  void Win();

 private:
  void StopRunner(Player& player);

  bool once = false;
};
