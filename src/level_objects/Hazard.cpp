#include "level_objects/Hazard.h"

#include "core/GameManager.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "presentation/OutfitWearer.h"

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
  if (GameManager* game = GameManager::Instance())
    game->ShakeCamera(CameraShake::kShatterDuration, CameraShake::kShatterAmount);
}

Player* Hazard::PlayerOf(fb::Collider& other) {
  fb::SceneObject& touching = other.object();
  if (!touching.compareTag("Player")) return nullptr;
  return touching.getComponentInParent<Player>();
}

void Hazard::TurnOffRenderer(fb::SceneObject* object) {
  if (!object) return;
  if (auto* mesh = object->getComponent<fb::MeshRenderer>()) {
    mesh->setEnabled(false);
    return;
  }
  if (auto* group = object->getComponent<fb::RendererGroup>()) group->setEnabled(false);
}

void Hazard::Push(Player& player, fb::Collider& other, float force) {
  fb::Rigidbody* body = other.attachedRigidbody();
  if (!body) body = player.object().getComponent<fb::Rigidbody>();
  if (body) body->addForce(fb::Vec3(0.0f, 0.0f, -force), fb::ForceMode::Impulse);
}

void Hazard::BeginDeath(Player& player, StateWrite write) {
  GameManager* game = GameManager::Instance();
  player.finish = true;
  if (player.skin) player.skin->setEnabled(false);
  if (game) {
    if (write == StateWrite::SetState) {
      game->SetState(GameState::GameOver);
    } else {
      game->gameState = GameState::GameOver;
    }
  }
  fb::SceneObject* body = nullptr;
  if (player.ragdoll)
    body = player.scene().instantiate(*player.ragdoll.root, player.object().position(), fb::identityRotation());
  if (body) OutfitWearer::DressRagdoll(player, *body);
  if (game && game->camera_dude && body) {
    if (auto* rig = game->camera_dude->getComponent<fb::FollowCamera>()) rig->setFollow(body);
  }
  player.Disable_Lazer();
  Pulse(HapticKind::Failure);
  player.engine().log().info("Hyptic Failure");
  if (game) game->ShakeCamera(CameraShake::kDeathDuration, CameraShake::kDeathAmount);
  if (game && game->panelManager) {
    game->panelManager->ChangeState(Panels::HUDPanel, false, 0.0f);
    game->panelManager->ChangeState(Panels::GameOverPanel, true, 0.0f);
  }
}

void Hazard::EndDeath(Player& player) {
  if (player.canvas) player.canvas->setActive(false);
}
