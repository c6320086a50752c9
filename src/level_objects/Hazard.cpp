/*
 * Gives the hazards stateless helpers for feedback, finding the player behind a contact, hiding a
 * look and pushing back. The feedback calls look up GameManager afresh each time and do nothing
 * when it, or the manager they need, is missing.
 */
#include "level_objects/Hazard.h"

#include "core/GameManager.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"

void Hazard::Pulse(HapticKind kind) {
  GameManager* game = GameManager::Instance();
  if (game && game->tapticManager) game->tapticManager->Impact(kind, 0.0f, 1);
}

void Hazard::FreezeSound(int stage, const fb::SceneObject& at) {
  GameManager* game = GameManager::Instance();
  if (game && game->soundManager) game->soundManager->PlayFreeze(stage, at.position());
}

void Hazard::Sound(std::string_view name, const fb::SceneObject& at) {
  GameManager* game = GameManager::Instance();
  if (game && game->soundManager) game->soundManager->PlayAt(name, at.position());
}

void Hazard::ShatterFeedback(const fb::SceneObject& at) {
  Sound("Shatter", at);
  if (GameManager* game = GameManager::Instance()) game->ShakeCamera(kShatterJoltDuration, kShatterJoltAmount);
}

Player* Hazard::PlayerOf(fb::Collider& other) {
  fb::SceneObject& touching = other.object();
  if (!touching.compareTag("Player")) return nullptr;
  // The tag is read on the touching object alone, while Player may sit on it or higher, so the
  // result can still be null.
  return touching.getComponentInParent<Player>();
}

void Hazard::TurnOffRenderer(fb::SceneObject* object) {
  if (!object) return;
  if (auto* mesh = object->getComponent<fb::MeshRenderer>()) {
    mesh->setEnabled(false);
    return;
  }
  // Tried only when there is no mesh renderer: with both present the group stays on.
  if (auto* group = object->getComponent<fb::RendererGroup>()) group->setEnabled(false);
}

void Hazard::Push(Player& player, fb::Collider& other, float force) {
  fb::Rigidbody* body = other.attachedRigidbody();
  // Without a body on the collider the player's own is used; with neither, no push happens.
  if (!body) body = player.object().getComponent<fb::Rigidbody>();
  if (body) body->addForce(fb::Vec3(0.0f, 0.0f, -force), fb::ForceMode::Impulse);
}
