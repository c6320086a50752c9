/*
 * Contact with the barrier raises the player's morgoh flag, and the update clears it once the
 * guarded box's fillAmount is low enough. Opening also turns the barrier's collider into a
 * trigger, so it no longer blocks.
 */
#include "level_objects/Tip.h"

#include "core/GameManager.h"
#include "level_objects/Box_Target_02.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {

Player* runner() {
  GameManager* game = GameManager::Instance();
  return game ? game->player.get() : nullptr;
}

}  // namespace

void Tip::onUpdate() {
  // A level of 0.3 keeps it shut and 0.29 opens it; once open, a box that warms again changes
  // nothing.
  if (once || !box_Target || !(box_Target->fillAmount < kOpensBelow)) return;
  if (auto* barrier = object().getComponent<fb::BoxCollider>()) barrier->setTrigger(true);
  once = true;
  // The runner may be waiting anywhere behind the barrier: it goes on now.
  if (Player* p = runner()) p->morgoh = false;
}

void Tip::onCollisionBegin(const fb::Collision& contact) {
  if (!contact.object().compareTag("Player")) return;
  if (Player* p = runner()) p->morgoh = true;
}

void Tip::describe(fb::TypeBuilder<Tip>& type) { type.name("Tip").field("box_Target", &Tip::box_Target); }
