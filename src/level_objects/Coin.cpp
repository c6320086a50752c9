/*
 * Turns the player's touch into one payment, then feedback, then removal after a delay. The coin's
 * own BoxCollider doubles as the paid flag: it is tested on entry and switched off near the end.
 * The managers are optional, so a missing one skips only its own effect.
 */
#include "level_objects/Coin.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"
#include "progress/CoinManager.h"

void Coin::onTriggerBegin(fb::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  auto* box = object().getComponent<fb::BoxCollider>();
  // A collider already switched off means this coin has paid: two contacts reported in the
  // same physics step must not pay twice.
  if (box && !box->enabled()) return;
  // Removal is only scheduled here, kRemoveAfter ahead, so the object is still there for the
  // position, animator and collider used below.
  scene().destroy(object(), kRemoveAfter);
  GameManager* game = GameManager::Instance();
  if (game && game->coinManager) game->coinManager->UpdateCoin(1);
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::LightImpact, 0.0f, 1);
  if (game && game->soundManager) game->soundManager->PlayCoin(object().position());
  if (auto* animator = object().getComponent<fb::Animator>()) {
    // The animator is switched on before play, so a coin may keep it off until picked up.
    animator->setEnabled(true);
    animator->play("CoinPickUp");
  }
  if (box) box->setEnabled(false);
  if (showText) Spawn(increaseText);
  if (showParticle) Spawn(particle);
}

void Coin::Spawn(const fb::Prefab& effect) {
  if (effect) scene().instantiate(*effect.root, object().position(), fb::identityRotation());
}

void Coin::describe(fb::TypeBuilder<Coin>& type) {
  type.name("Coin")
      .field("increaseText", &Coin::increaseText)
      .field("particle", &Coin::particle)
      .field("showText", &Coin::showText)
      .field("showParticle", &Coin::showParticle)
      .piece({.kind = "coin", .pickup = true});
}
