/*
 * Keeps the open overlays in a list and, with each, a record of what it took off the screen. Open
 * fills that record through Cover, and Close walks the list from the newest entry down, undoing
 * each record through Uncover. Find reaches the stack through the game manager's object, and Hide
 * uses it to work with or without a stack.
 */
#include "core/OverlayStack.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

void OverlayStack::describe(fb::TypeBuilder<OverlayStack>& type) {
  type.name("OverlayStack").field("overlays", &OverlayStack::overlays);
}

void OverlayStack::Hide(fb::SceneObject& panel) {
  if (OverlayStack* overlays = Find()) {
    overlays->Close(panel);
  } else {
    panel.setActive(false);
  }
}

OverlayStack* OverlayStack::Find() {
  GameManager* game = GameManager::Instance();
  return game ? game->object().getComponent<OverlayStack>() : nullptr;
}

const OverlayStack::Overlay* OverlayStack::FindOverlay(const fb::SceneObject& panel) const {
  for (const Overlay& overlay : overlays)
    if (overlay.panel.get() == &panel) return &overlay;
  return nullptr;
}

bool OverlayStack::IsOpen(const fb::SceneObject& panel) const {
  return std::any_of(open_.begin(), open_.end(), [&](const Open_& o) { return o.panel.get() == &panel; });
}

void OverlayStack::Open(fb::SceneObject& panel) {
  const Overlay* overlay = FindOverlay(panel);
  if (!overlay || IsOpen(panel)) return;
  Open_ entry{fb::Ref<fb::SceneObject>(&panel), {}};
  for (const fb::Ref<fb::SceneObject>& c : overlay->covers)
    if (fb::SceneObject* object = c.get()) Cover(*object, entry.covered);
  // Pushed before the panel is shown, so IsOpen already holds for code that runs on its being
  // shown.
  open_.push_back(std::move(entry));
  panel.setActive(true);
}

void OverlayStack::Close(fb::SceneObject& panel) {
  // One the stack never opened (shown by the scene itself) covers nothing to bring back.
  if (!IsOpen(panel)) {
    panel.setActive(false);
    return;
  }
  // With three overlays open, closing the second takes off the third, then the second, and leaves
  // the first. An entry whose panel has gone still gives back what it covered.
  while (!open_.empty()) {
    Open_ top = std::move(open_.back());
    open_.pop_back();
    fb::SceneObject* shown = top.panel.get();
    if (shown) shown->setActive(false);
    // Brought back in the reverse order of covering, so a screen covered twice ends as it began.
    for (auto it = top.covered.rbegin(); it != top.covered.rend(); ++it) Uncover(*it);
    if (shown == &panel) return;
  }
}

void OverlayStack::Cover(fb::SceneObject& object, std::vector<Covered>& covered) {
  if (fb::CanvasGroup* group = object.getComponent<fb::CanvasGroup>()) {
    // A group that an older overlay has covered is recorded with alpha 0: closing the newer one
    // puts 0 back, and closing the older one then restores, say, 1.
    covered.push_back(
        {fb::Ref<fb::SceneObject>(&object), true, group->alpha, group->interactable, group->blocksRaycasts});
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    return;
  }
  // An object already hidden is not recorded, so closing does not show it. The group values stored
  // below are fillers that Uncover does not read.
  if (!object.activeSelf()) return;
  covered.push_back({fb::Ref<fb::SceneObject>(&object), false, 1.0f, true, true});
  object.setActive(false);
}

void OverlayStack::Uncover(const Covered& covered) {
  fb::SceneObject* object = covered.object.get();
  if (!object) return;
  if (!covered.grouped) {
    object->setActive(true);
    return;
  }
  if (fb::CanvasGroup* group = object->getComponent<fb::CanvasGroup>()) {
    group->alpha = covered.alpha;
    group->interactable = covered.interactable;
    group->blocksRaycasts = covered.blocksRaycasts;
  }
}
