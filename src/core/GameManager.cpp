#include "core/GameManager.h"

#include "core/PanelManager.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"
#include "player/ControllerFollowFinger.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"
#include "progress/CoinManager.h"
#include "progress/FileManager.h"
#include "progress/LevelManager.h"
#include "progress/ScoreManager.h"

fb::Ref<GameManager> GameManager::instance;

namespace {

constexpr int kTargetFrameRate = 60;

void traceState(fb::GameContext& engine, GameState state) {
  engine.trace().event("state", {{"state", GameStateName(state)}});
}

}  // namespace

GameManager::StateField& GameManager::StateField::operator=(GameState state) {
  owner_.StoreState(state);
  return *this;
}

GameManager* GameManager::Instance() { return instance.get(); }

void GameManager::ShakeCamera(float duration, float amount) {
  fb::SceneObject* rig = camera_dude.get();
  if (CameraShake* shake = rig ? rig->getComponent<CameraShake>() : nullptr) shake->ShakeCamera(duration, amount);
}

bool GameManager::CheckState(GameState state) const { return gameState == state; }

void GameManager::SetState(GameState state) {
  if (state == GameState::Replay) {
    Replay();
    return;
  }
  StoreState(state);
}

void GameManager::StoreState(GameState state) {
  // Storing the same state twice leaves one trace line: Play after Play ends here.
  if (gameState.value_ == state) return;
  gameState.value_ = state;
  // A duplicate, or a manager not yet created, still stores the value but writes nothing to the
  // trace.
  if (instance.get() == this) traceState(engine(), state);
}

void GameManager::Replay() { engine().loadScene(scene().name()); }

void GameManager::onCreate() {
  engine().setTargetFrameRate(kTargetFrameRate);
  GameManager* live = instance.get();
  if (live && live != this) {
    // At once rather than at the end of the frame: the duplicate's managers must never reach
    // their first-active moment (a second level would be spawned).
    scene().destroyNow(object());
    return;
  }
  instance = this;
  // Every scene starts a new run: the trace shows the state it starts from.
  traceState(engine(), gameState);
  engine().analytics().initialize();
  CollectManagers();

  // A level played on its own starts at once, every time, as after a completed level.
  if (levelManager && (levelManager->IsLevelUp() || !LevelManager::OnlyLevel().empty())) {
    if (panelManager) panelManager->ChangeState(Panels::HomePanel, false, 0);
    levelManager->LevelUp(false);
    SetState(GameState::Start);
    if (panelManager) panelManager->ChangeState(Panels::HUDPanel, true, 0);
  }
}

void GameManager::CollectManagers() {
  fb::SceneObject& self = object();
  panelManager = self.getComponent<PanelManager>();
  levelManager = self.getComponent<LevelManager>();
  scoreManager = self.getComponent<ScoreManager>();
  coinManager = self.getComponent<CoinManager>();
  tapticManager = self.getComponent<TapticManager>();
  fileManager = self.getComponent<FileManager>();
  soundManager = self.getComponent<SoundManager>();
}

void GameManager::describe(fb::TypeBuilder<GameManager>& type) {
  // The managers are collected from the object at creation, so only the scene's own
  // references are fields.
  type.name("GameManager")
      .field("camera_dude", &GameManager::camera_dude)
      .field("camera_dude_02", &GameManager::camera_dude_02)
      .field("target", &GameManager::target)
      .field("player", &GameManager::player)
      .field("hud_dude", &GameManager::hud_dude)
      .field("horder", &GameManager::horder);
}
