/*
 * Adds up frame times until they reach DesDuration, then spawns and hides in one update, with once
 * blocking any repeat.
 */
#include "level_objects/Move_Ins_02.h"

#include "platform/loop/Engine.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

void Move_Ins_02::onUpdate() {
  desTimer += engine().time().deltaTime();
  if (!(DesDuration <= desTimer) || once) return;
  if (winter) scene().instantiate(*winter.root, object().position(), fb::identityRotation());
  if (last_winter) last_winter->setActive(false);
  once = true;
}
