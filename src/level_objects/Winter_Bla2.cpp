/*
 * Counts frame time from its first update and respawns a single time when DesDuration is reached.
 * The respawn creates the new group, moves its box to the bumped box's place, and only then hides
 * the old group.
 */
#include "level_objects/Winter_Bla2.h"

#include "level_objects/Box_Target.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Winter_Bla2::onUpdate() {
  desTimer += engine().time().deltaTime();
  // With DesDuration left at 0 the respawn comes on the first update.
  if (DesDuration <= desTimer && !once) Respawn();
}

void Winter_Bla2::Respawn() {
  // With no prefab set, group stays null: the old group is still hidden and the respawn counts as
  // done, so it is not tried again.
  fb::SceneObject* group =
      winter ? scene().instantiate(*winter.root, object().position(), fb::identityRotation()) : nullptr;
  if (Box_Target* box = group ? group->getComponentInChildren<Box_Target>(true) : nullptr) {
    if (last_move) box->object().setPosition(last_move->position());
    // From rest, so the fresh box eases in instead of appearing at full speed.
    box->new_cube = true;
    box->speed = 0.0f;
  }
  if (last_winter) last_winter->setActive(false);
  once = true;
}

void Winter_Bla2::describe(fb::TypeBuilder<Winter_Bla2>& type) {
  type.name("Winter_Bla2")
      .field("winter", &Winter_Bla2::winter)
      .field("last_winter", &Winter_Bla2::last_winter)
      .field("last_move", &Winter_Bla2::last_move)
      .field("DesDuration", &Winter_Bla2::DesDuration)
      .field("once", &Winter_Bla2::once);
}
