#pragma once
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// Spawned where a standing box knocked the character back: after DesDuration seconds it
// puts a fresh group in place of the old one and hides the old one.
class Move_Ins_02 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Move_Ins_02>& type);
  fb::Prefab winter;                     // the box group spawned in place of the old one
  fb::Ref<fb::SceneObject> last_winter;  // the old box group, hidden at the respawn; written by the box
  float DesDuration = 0.0f;              // seconds before the respawn
  bool once = false;                     // the respawn has happened

  void onUpdate() override;

 private:
  float desTimer = 0.0f;  // seconds since the timer began
};
