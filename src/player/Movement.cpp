/*
 * Moves an object forward on each frame in Play. The character's flags are turned into a speed,
 * the frame's time turns that into a distance, and the object's rotation gives the direction.
 */
#include "player/Movement.h"

#include "core/GameManager.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "player/Player.h"

float Movement::ChooseSpeed() const {
  const Player* p = player.get();
  if (!p) return static_cast<float>(run_speed);
  // The order is the rule: lava outranks both halts, so a blocked character still moves while it
  // is set, and skating outranks shoot.
  if (p->lava) return lava_speed;
  if (p->morgoh || p->mos) return 0.0f;
  if (p->mos_01) return static_cast<float>(mos_speed_01);
  if (p->shoot) return speed;
  return static_cast<float>(run_speed);
}

void Movement::onUpdate() {
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Play)) return;
  // Scaling by the frame's time keeps the pace independent of frame rate: a speed of 5 over 0.02 s
  // gives 0.1 units.
  const float distance = ChooseSpeed() * engine().time().deltaTime();
  // Along the object's own forward axis; its scale does not stretch the step.
  fb::SceneObject& self = object();
  self.setPosition(self.position() + self.rotation() * fb::Vec3(0.0f, 0.0f, distance));
}

void Movement::describe(fb::TypeBuilder<Movement>& type) {
  type.name("Movement")
      .field("speed", &Movement::speed)
      .field("run_speed", &Movement::run_speed)
      .field("mos_speed_01", &Movement::mos_speed_01)
      .field("player", &Movement::player)
      .field("lava_speed", &Movement::lava_speed);
}
