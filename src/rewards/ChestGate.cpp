#include "rewards/ChestGate.h"

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "level_objects/Win_Dude.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "presentation/TapticManager.h"
#include "progress/LevelManager.h"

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
  Win_Dude::EndRun(scene(), player, part.get());
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::Success, 0.0f, 1);
  OpenChestRoom();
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

void ChestGate::describe(fb::TypeBuilder<ChestGate>& type) {
  type.name("ChestGate")
      .field("part", &ChestGate::part)
      .field("delay", &ChestGate::delay)
      .piece({.kind = "finish line", .finish = true});
}
