#include "level_objects/Tip_02.h"

#include "core/GameManager.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Tip_02::onUpdate() {
  if (!once_dude) {
    GameManager* game = GameManager::Instance();
    if (!game || !game->CheckState(GameState::Play)) return;
    if (tip) tip->setActive(true);
    once_dude = true;
  }
  desTimer += engine().time().deltaTime();
  if (DesDuration <= desTimer && tip) tip->setActive(false);
}

void Tip_02::describe(fb::TypeBuilder<Tip_02>& type) {
  type.name("Tip_02").field("DesDuration", &Tip_02::DesDuration).field("tip", &Tip_02::tip);
}
