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
  static void describe(fb::TypeBuilder<Win_Dude>& type);
  // After the finish: how long the runner's beam stays, and when the level-complete panel comes.
  static constexpr double kLaserLinger = 1.0;
  static constexpr float kPanelDelay = 2.0f;
  fb::Ref<fb::SceneObject> part;  // the win effect, shown at the finish

  void onStart() override;
  void onTriggerBegin(fb::Collider& other) override;
  // The HUD goes at once, the level-complete panel comes 2 s later.
  void Win();

  // The run's end at a finish, shared by every goal a level can end at: the character's
  // interface hidden, the finish rig shown, the win pose, the laser let go, the state set to
  // Completed and the goal's effect shown.
  static void EndRun(fb::Scene& scene, Player* player, fb::SceneObject* effect);

 private:
  static void StopRunner(fb::Scene& scene, Player& player);

  bool once = false;  // the finish has been reached
};
