/*
 * Decides whether a button takes presses, how it is tinted, and what a click runs. Actions are
 * bound by method name and looked up through the target's registered type, once at load by
 * actionsProblem and again on each click, since a target may have gone or the list may have
 * changed in between. pressed_ is only read here.
 */
#include "platform/ui/Button.h"

#include "platform/loop/Engine.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace fb {

const Button* Button::pressedNow(const Scene& scene) {
  const UiSystem* ui = scene.engine().system<UiSystem>();
  return ui ? ui->pressedButton() : nullptr;
}

bool Button::acceptsPresses() const {
  return isActiveAndEnabled() && interactable && CanvasGroup::allowsPresses(object());
}

Color Button::tint() const { return tintFor(CanvasGroup::allowsInteraction(object())); }

// Disabled is tested first, so a button switched off while held shows the disabled colour. White
// multiplies the image by one and leaves it unchanged.
Color Button::tintFor(bool groupsInteractable) const {
  if (!interactable || !groupsInteractable) return disabledColor;
  if (pressed_) return pressedColor;
  return Color(1.0f);
}

// The order matters: each test relies on the one before, from target to type to method to
// argument.
std::string Button::actionProblem(const ButtonAction& action) {
  const Component* target = action.target.get();
  if (!target) return "expected a target component";
  const ComponentType* type = target->type();
  if (!type) return "the target's type is not registered, so it has no steps to call";
  if (action.method.empty()) return "expected the name of a registered method of " + type->name;
  const MethodInfo* method = type->findMethod(action.method);
  if (!method) return "expected a registered method of " + type->name + ", got \"" + action.method + "\"";
  if (!method->accepts(action.argument.kind)) {
    if (method->takes == ArgumentKind::None) return action.method + " of " + type->name + " takes no argument";
    return "expected an argument of " + action.method + " of " + type->name + ": " + argumentKindName(method->takes);
  }
  return {};
}

// Stops at the first broken action and writes place only then, as "onClick[1]" for the second one.
std::string Button::actionsProblem(std::string& place) const {
  for (size_t i = 0; i < onClick.size(); ++i) {
    std::string problem = actionProblem(onClick[i]);
    if (problem.empty()) continue;
    place = "onClick[" + std::to_string(i) + "]";
    return problem;
  }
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
    // These tests mirror actionProblem, which supplies the logged reason; a condition added to
    // only one of them would log an empty reason or run an action the load check refuses.
    const MethodInfo* step = type ? type->findMethod(onClick[i].method) : nullptr;
    if (step && !step->accepts(onClick[i].argument.kind)) step = nullptr;
    if (!step) {
      // Flags go by position in onClick and grow on demand: a first fault at index 2 makes three
      // flags. An action later put at a flagged position is therefore not logged if it is broken
      // too.
      if (reported_.size() <= i) reported_.resize(i + 1, false);
      if (!reported_[i]) {
        reported_[i] = true;
        engine().log().error(DataError{"Button \"" + object().name() + "\"", "onClick[" + std::to_string(i) + "]",
                                       actionProblem(onClick[i])});
      }
      continue;
    }
    (*step)(*target, onClick[i].argument);
  }
}

void Button::describe(TypeBuilder<Button>& type) {
  // loadCheck ties actionsProblem to loading.
  type.name("Button")
      .field("interactable", &Button::interactable)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("onClick", &Button::onClick)
      .field("clickSound", &Button::clickSound)
      .loadCheck(&Button::actionsProblem);
}

}  // namespace fb
