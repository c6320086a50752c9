#pragma once
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// Spawned where a sliding box was knocked into: after DesDuration seconds it puts a fresh,
// warm box exactly where the bumped one stood and hides the old group.
class Winter_Bla2 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Winter_Bla2>& type);
  fb::Prefab winter;                     // a fresh box group; its Box_Target takes the bumped box's place
  fb::Ref<fb::SceneObject> last_winter;  // the old box group, hidden at the respawn; written by the box
  fb::Ref<fb::SceneObject> last_move;    // the bumped box, whose place the fresh box takes; written by the box
  float DesDuration = 0.0f;              // seconds before the respawn
  bool once = false;                     // the respawn has happened

  void onUpdate() override;

 private:
  void Respawn();

  float desTimer = 0.0f;  // seconds since the timer began
};
