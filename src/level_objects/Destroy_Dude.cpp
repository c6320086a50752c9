#include "level_objects/Destroy_Dude.h"

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

void Destroy_Dude::onUpdate() {
  desTimer += engine().time().deltaTime();
  if (DesDuration <= desTimer) scene().destroy(object());
}
