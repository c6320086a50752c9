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
  fb::Prefab winter;
  fb::Ref<fb::SceneObject> last_winter;
  fb::Ref<fb::SceneObject> last_move;
  float DesDuration = 0.0f;
  bool once = false;

  void onUpdate() override;

 private:
  void Respawn();

  float desTimer = 0.0f;
};
