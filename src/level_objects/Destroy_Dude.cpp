/*
 * Adds each frame's time to desTimer and destroys the object once DesDuration is reached, so a
 * DesDuration of 0 removes it on the first update.
 */
#include "level_objects/Destroy_Dude.h"

#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Destroy_Dude::onUpdate() {
  desTimer += engine().time().deltaTime();
  if (DesDuration <= desTimer) scene().destroy(object());
}

void Destroy_Dude::describe(fb::TypeBuilder<Destroy_Dude>& type) {
  type.name("Destroy_Dude").field("DesDuration", &Destroy_Dude::DesDuration);
}
