#include "core/PauseMenu.h"

#include "core/GameManager.h"
#include "core/OverlayStack.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void PauseMenu::onCreate() {
  listening_ = true;
  // A key toggles; losing the focus only ever pauses.
  engine().setPauseHandler([this](bool toggle) {
    if (toggle && paused_) {
      Resume();
    } else {
      Pause();
    }
  });
}

void PauseMenu::onDestroy() {
  if (!listening_) return;
  engine().setPauseHandler({});
  // The scene going while paused (a reload from elsewhere) must not leave the game frozen.
  if (paused_) engine().setPaused(false);
}

bool PauseMenu::CanPause() const {
  const GameManager* game = GameManager::Instance();
  if (!game || !(game->CheckState(GameState::Start) || game->CheckState(GameState::Play))) return false;
  const fb::SceneObject* h = hud.get();
  return h && h->activeInHierarchy();
}

void PauseMenu::Pause() {
  if (paused_ || !CanPause()) return;
  paused_ = true;
  engine().setPaused(true);
  Show(true);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  Show(false);
  engine().setPaused(false);
}

void PauseMenu::Restart() {
  GameManager* game = GameManager::Instance();
  if (!game) {
    Resume();
    return;
  }
  // The reload happens at the end of the frame that took the press: resuming first would let
  // the rest of that frame play (a step of the run, a coin picked up). The game stays frozen
  // until the scene goes, and going unfreezes it.
  game->SetState(GameState::Replay);
}

void PauseMenu::Show(bool shown) {
  fb::SceneObject* p = panel.get();
  if (!p) return;
  if (!shown) {
    OverlayStack::Hide(*p);
  } else if (OverlayStack* overlays = OverlayStack::Find()) {
    overlays->Open(*p);
  }
}

void PauseMenu::describe(fb::TypeBuilder<PauseMenu>& type) {
  type.name("PauseMenu")
      .field("panel", &PauseMenu::panel)
      .field("hud", &PauseMenu::hud)
      .method("Pause", &PauseMenu::Pause)
      .method("Resume", &PauseMenu::Resume)
      .method("Restart", &PauseMenu::Restart);
}
