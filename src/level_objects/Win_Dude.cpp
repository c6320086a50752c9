/*
 * Ends the level when the character enters the finish trigger. The trigger handler runs EndRun for
 * the cameras, pose, beam, state and effect, then the haptic pulse, then Win for the panels.
 * EndRun is static and takes its scene, player and effect as arguments, so another goal can use it
 * without a Win_Dude.
 */
#include "level_objects/Win_Dude.h"

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "presentation/TapticManager.h"

void Win_Dude::onStart() {
  if (GameManager* game = GameManager::Instance()) game->target = &object();
}

// Only its own flag guards the finish: neither the game state nor the character's finish
// flag is looked at, so a character that died on the line still completes the level.
void Win_Dude::onTriggerBegin(fb::Collider& other) {
  fb::SceneObject& hit = other.object();
  if (once || !hit.compareTag("Player")) return;
  GameManager* game = GameManager::Instance();
  // The tagged object may carry no Player component; EndRun then gets null and skips only the
  // steps that need one.
  EndRun(scene(), hit.getComponent<Player>(), part.get());
  engine().log().info("Victory Success");
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::Success, 0.0f, 1);
  Win();
  // Later entries, such as a second collider of the character, stop at this flag.
  once = true;
}

void Win_Dude::EndRun(fb::Scene& scene, Player* player, fb::SceneObject* effect) {
  GameManager* game = GameManager::Instance();
  if (player && player->canvas) player->canvas->setActive(false);
  if (game && game->camera_dude) game->camera_dude->setActive(false);
  if (game && game->camera_dude_02) game->camera_dude_02->setActive(true);
  if (player) StopRunner(scene, *player);
  // Code that runs only in the Play state, such as the hazard sounds, stops from here on.
  if (game) game->gameState = GameState::Completed;
  if (effect) effect->setActive(true);
}

void Win_Dude::StopRunner(fb::Scene& scene, Player& player) {
  if (player.skin_01) player.skin_01->setEulerAngles(fb::Vec3(0.0f, 180.0f, 0.0f));
  if (player.my_Animator) player.my_Animator->setBool("win", true);
  player.finish = true;
  if (player.LaserScript) player.LaserScript->prepareToDisable();
  // The beam's object outlives prepareToDisable by kLaserLinger, one second, before it is
  // destroyed.
  if (player.Instance) scene.destroy(*player.Instance, kLaserLinger);
}

void Win_Dude::Win() {
  GameManager* game = GameManager::Instance();
  // Without a panel manager the run still counts as completed, but no panel changes.
  if (!game || !game->panelManager) return;
  game->panelManager->ChangeState(Panels::HUDPanel, false, 0.0f);
  game->panelManager->ChangeState(Panels::LevelCompletePanel, true, kPanelDelay);
}

void Win_Dude::describe(fb::TypeBuilder<Win_Dude>& type) {
  type.name("Win_Dude")
      .field("part", &Win_Dude::part)
      .method("Win", &Win_Dude::Win)
      .piece({.kind = "finish line", .finish = true});
}
