#include "level_objects/Lava_Sup.h"

#include "level_objects/Lava_Cube.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"

// Every entry starts the carry again, whatever the block's freeze level: a frozen block
// still gives the character a ride.
void Lava_Sup::onTriggerBegin(fb::Collider& other) {
  fb::SceneObject& hit = other.object();
  if (!hit.compareTag("Player") || !lava) return;
  Player* player = hit.getComponent<Player>();
  if (!player) return;
  lava->player = player;
  if (auto* rb = hit.getComponent<fb::Rigidbody>()) rb->setUseGravity(false);
  player->mos = true;
  lava->moving = true;
}

void Lava_Sup::describe(fb::TypeBuilder<Lava_Sup>& type) {
  type.name("Lava_Sup")
      .field("lava", &Lava_Sup::lava)
      .piece({.kind = "lava block", .inWay = true, .freezes = true, .warm = true, .freezePart = "Lava_Cube"})
      // The carry ends past the pool, where the runner is put down.
      .carriesTo([](const Lava_Sup& sup) -> const fb::SceneObject* {
        return sup.lava && sup.lava->target ? sup.lava->target.get() : nullptr;
      });
}
