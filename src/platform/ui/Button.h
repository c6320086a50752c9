#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/MethodArgument.h"
#include "platform/object/Ref.h"

namespace fb {

class Scene;

// One action of a button, bound in scene data: a registered method of a component, with
// the one argument it takes, if any.
struct ButtonAction {
  Ref<Component> target;
  std::string method;
  MethodArgument argument{};
  template <class B>
  static void reflect(B& b) {
    b.field("target", &ButtonAction::target);
    b.field("method", &ButtonAction::method);
    b.field("argument", &ButtonAction::argument);
  }
};

// A pressable widget: a press that starts and ends on it runs its actions, when it accepts
// presses. Its image darkens while held.
class Button : public Component {
 public:
  static void describe(TypeBuilder<Button>& type);
  bool interactable = true;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<ButtonAction> onClick;
  // Played on a press that runs the actions; empty plays the game's button sound.
  std::string clickSound;

  bool isPressed() const { return pressed_; }
  // The button a finger is down on now in the scene's engine, if any: a press it took is not
  // a touch on the level.
  static const Button* pressedNow(const Scene& scene);
  // Accepts presses now: shown, interactable, and no group in the way.
  bool acceptsPresses() const;
  // Runs the actions as a press would, whether or not the button accepts presses now. An
  // action whose target is gone is skipped; one that names no step of its target is logged
  // once and skipped.
  void click();

  // What the button's own image is multiplied by: the pressed or the disabled look, or none.
  Color tint() const;
  // The same, with whether the groups above are interactable already known.
  Color tintFor(bool groupsInteractable) const;
  // Why an action cannot run (empty when it can): for load-time checks and the log.
  static std::string actionProblem(const ButtonAction& action);
  // At load, every action must name a step its target has: a typo in a scene or a level
  // would otherwise make a button that silently does nothing.
  std::string actionsProblem(std::string& place) const;

 private:
  friend class UiSystem;
  bool pressed_ = false;
  std::vector<bool> reported_;  // actions already logged as broken
};

}  // namespace fb
