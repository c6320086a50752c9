#include "core/HomePanel.h"

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void HomePanel::onShow() {
  pressed = false;
  startRoutine(WaitAndEnable(0.4f, title));
  startRoutine(WaitAndEnable(0.8f, button));
}

void HomePanel::Play() {
  // The button stays on screen while the panel fades; the first press has started the game.
  if (pressed) return;
  pressed = true;
  if (fb::Animator* animator = object().getComponent<fb::Animator>()) animator->play("FadeOut");
  GameManager* game = GameManager::Instance();
  if (!game || !game->panelManager) return;
  // Both after the fade has had its second.
  game->panelManager->ChangeState(Panels::HomePanel, false, 1);
  game->panelManager->ChangeState(Panels::HUDPanel, true, 1);
}

fb::Routine HomePanel::WaitAndEnable(float time, fb::Ref<fb::SceneObject> target) {
  co_await fb::Wait{time};
  if (fb::SceneObject* o = target.get()) o->setActive(true);
}

void HomePanel::describe(fb::TypeBuilder<HomePanel>& type) {
  type.name("HomePanel")
      .field("title", &HomePanel::title)
      .field("button", &HomePanel::button)
      .method("Play", &HomePanel::Play);
}
