/*
 * Waits for the Play state, shows the hint once, then counts time and watches the runner's
 * distance to decide when to hide it.
 */
#include "level_objects/Tip_02.h"

#include "core/GameManager.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "player/Player.h"

void Tip_02::onUpdate() {
  if (!once_dude) {
    GameManager* game = GameManager::Instance();
    // Time spent before play does not count towards DesDuration.
    if (!game || !game->CheckState(GameState::Play)) return;
    if (tip) tip->setActive(true);
    once_dude = true;
  }
  desTimer += engine().time().deltaTime();
  // Latched, so a runner moving back does not undo it.
  reached = reached || RunnerHasReached();
  if ((DesDuration <= desTimer || reached) && tip) tip->setActive(false);
}

bool Tip_02::RunnerHasReached() const {
  GameManager* game = GameManager::Instance();
  const Player* runner = game ? game->player.get() : nullptr;
  if (reachDistance < 0 || !runner || !tip) return false;
  // With the hint at z 20, a runner at z 18.5 has reached it; beyond the hint the difference is
  // negative and counts too.
  return tip->position().z - runner->object().position().z <= reachDistance;
}

void Tip_02::describe(fb::TypeBuilder<Tip_02>& type) {
  type.name("Tip_02")
      .field("DesDuration", &Tip_02::DesDuration)
      .field("tip", &Tip_02::tip)
      .field("reachDistance", &Tip_02::reachDistance);
}
