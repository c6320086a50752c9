/*
 * Opens and closes the settings card through the overlay stack. Open only asks the stack to show
 * the object; the animation and the presses are set up in onShow. Close runs in two steps: the
 * animation starts at once, and a routine hides the object when it has had time to play.
 */
#include "core/SettingsPanel.h"

#include "core/GameManager.h"
#include "core/OverlayStack.h"
#include "core/PanelManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// As long as the "Close" state takes to play out.
constexpr float kCloseTime = 0.2f;

// A home panel without an animator has no fade to wait for, so being active is enough.
bool homeOnShow() {
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Start) || !game->panelManager) return false;
  const fb::SceneObject* home = game->panelManager->homePanel.get();
  if (!home || !home->activeInHierarchy()) return false;
  const fb::Animator* fade = home->getComponent<fb::Animator>();
  return !fade || fade->currentState() != "FadeOut";
}

}  // namespace

void SettingsPanel::Open() {
  OverlayStack* overlays = OverlayStack::Find();
  if (object().activeSelf() || !homeOnShow() || !overlays) return;
  overlays->Open(object());
}

void SettingsPanel::onShow() {
  // The same object is shown again after a close, which left its group taking no presses.
  SetInteractable(true);
  if (fb::Animator* animator = object().getComponent<fb::Animator>()) animator->play("Open");
}

void SettingsPanel::Close() {
  if (!object().activeInHierarchy()) return;
  // Closing cannot be pressed twice, nor a switch while the card goes.
  SetInteractable(false);
  if (fb::Animator* animator = object().getComponent<fb::Animator>()) animator->play("Close");
  // Hiding at once would cut the closing animation off.
  startRoutine(HideAfter(kCloseTime));
}

fb::Routine SettingsPanel::HideAfter(float seconds) {
  co_await fb::Wait{static_cast<double>(seconds)};
  OverlayStack::Hide(object());
}

void SettingsPanel::SetInteractable(bool on) {
  if (fb::CanvasGroup* group = object().getComponent<fb::CanvasGroup>()) group->interactable = on;
}

void SettingsPanel::describe(fb::TypeBuilder<SettingsPanel>& type) {
  type.name("SettingsPanel").method("Open", &SettingsPanel::Open).method("Close", &SettingsPanel::Close);
}
