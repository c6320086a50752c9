#include "platform/ui/Button.h"

#include "platform/audio/AudioService.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace fb {

bool Button::acceptsPresses() const {
  return isActiveAndEnabled() && interactable && CanvasGroup::allowsPresses(object());
}

Color Button::tint() const { return tintFor(CanvasGroup::allowsInteraction(object())); }

Color Button::tintFor(bool groupsInteractable) const {
  if (!interactable || !groupsInteractable) return disabledColor;
  if (pressed_) return pressedColor;
  return Color(1.0f);
}

std::string Button::actionProblem(const ButtonAction& action) {
  const Component* target = action.target.get();
  if (!target) return "expected a target component";
  const ComponentType* type = target->type();
  if (!type) return "the target's type is not registered, so it has no steps to call";
  if (action.method.empty()) return "expected the name of a registered method of " + type->name;
  if (type->methods.find(action.method) == type->methods.end())
    return "expected a registered method of " + type->name + ", got \"" + action.method + "\"";
  return {};
}

void Button::click() {
  // Before the actions: a press that pauses the game is still heard.
  AudioService& audio = engine().audio();
  audio.play(clickSound.empty() ? std::string_view(audio.buttonSound()) : std::string_view(clickSound));
  for (size_t i = 0; i < onClick.size(); ++i) {
    // An action may change this list (or destroy this button): take what it needs first.
    Component* target = onClick[i].target.get();
    if (!target) continue;  // destroyed since: nothing left to call
    const ComponentType* type = target->type();
    const std::function<void(Component&)>* step = nullptr;
    if (type) {
      const auto it = type->methods.find(onClick[i].method);
      if (it != type->methods.end()) step = &it->second;
    }
    if (!step) {
      if (reported_.size() <= i) reported_.resize(i + 1, false);
      if (!reported_[i]) {
        reported_[i] = true;
        engine().log().error("Button \"" + object().name() + "\": onClick[" + std::to_string(i) +
                             "]: " + actionProblem(onClick[i]));
      }
      continue;
    }
    (*step)(*target);
  }
}

}  // namespace fb
