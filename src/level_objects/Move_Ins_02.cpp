/*
 * Counts frame time up to DesDuration, then spawns the new group at this object's position and
 * hides the old one, in the same frame.
 */
#include "level_objects/Move_Ins_02.h"

#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Move_Ins_02::onUpdate() {
  desTimer += engine().time().deltaTime();
  // The timer runs on after the swap, so once is what stops a new group from being spawned every
  // frame.
  if (!(DesDuration <= desTimer) || once) return;
  if (winter) scene().instantiate(*winter.root, object().position(), fb::identityRotation());
  if (last_winter) last_winter->setActive(false);
  once = true;
}

void Move_Ins_02::describe(fb::TypeBuilder<Move_Ins_02>& type) {
  type.name("Move_Ins_02")
      .field("winter", &Move_Ins_02::winter)
      .field("last_winter", &Move_Ins_02::last_winter)
      .field("DesDuration", &Move_Ins_02::DesDuration)
      .field("once", &Move_Ins_02::once);
}
