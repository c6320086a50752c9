#include "rewards/ChestGate.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/Engine.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {
constexpr double kLaserLinger = 1.0;
}

// The progress bar measures the run to the gate as it would to a finish line.
void ChestGate::onStart() {
  if (GameManager* game = GameManager::Instance()) game->target = &object();
}

void ChestGate::onTriggerBegin(fb::Collider& other) {
  fb::SceneObject& hit = other.object();
  if (once || !hit.compareTag("Player")) return;
  GameManager* game = GameManager::Instance();
  Player* player = hit.getComponent<Player>();
  if (!player) player = hit.getComponentInParent<Player>();
  if (player && player->canvas) player->canvas->setActive(false);
  if (game && game->camera_dude) game->camera_dude->setActive(false);
  if (game && game->camera_dude_02) game->camera_dude_02->setActive(true);
  if (player) StopRunner(*player);
  if (game) game->gameState = GameState::Completed;
  if (part) part->setActive(true);
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::Success, 0.0f, 1);
  OpenChestRoom();
}

void ChestGate::StopRunner(Player& player) {
  if (player.skin_01) player.skin_01->setEulerAngles(fb::Vec3(0.0f, 180.0f, 0.0f));
  if (player.my_Animator) player.my_Animator->setBool("win", true);
  player.finish = true;
  if (player.LaserScript) player.LaserScript->prepareToDisable();
  if (player.Instance) scene().destroy(*player.Instance, kLaserLinger);
}

void ChestGate::OpenChestRoom() {
  if (once) return;
  once = true;
  GameManager* game = GameManager::Instance();
  if (!game) return;
  // At once, as the level-complete screen saves: closing the game in the room must neither
  // lose the level nor hand the room out a second time.
  if (game->levelManager) game->levelManager->SaveLevel();
  PanelManager* panels = game->panelManager.get();
  if (panels && panels->chestPanel) {
    panels->ChangeState(Panels::HUDPanel, false, 0.0f);
    panels->ChangeState(Panels::ChestPanel, true, delay);
    return;
  }
  // A scene without a chest room still has to lead on, or the run would end here for good.
  if (panels) panels->ChangeState(Panels::HUDPanel, false, 0.0f);
  startRoutine(ReplayWithoutRoom());
}

fb::Routine ChestGate::ReplayWithoutRoom() {
  co_await fb::Wait{delay};
  if (GameManager* game = GameManager::Instance()) game->SetState(GameState::Replay);
}
