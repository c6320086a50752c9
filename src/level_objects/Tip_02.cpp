/*
 * Waits for GameState::Play, shows the hint once and starts timing in that same update; an empty
 * tip is tolerated throughout.
 */
#include "level_objects/Tip_02.h"

#include "core/GameManager.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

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
