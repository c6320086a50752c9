#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {

// One action of a button, bound in scene data: a registered step of a component.
struct ButtonAction {
  Ref<Component> target;
  std::string method;
  template <class B>
  static void reflect(B& b) {
    b.field("target", &ButtonAction::target);
    b.field("method", &ButtonAction::method);
  }
};

// A pressable widget: a press that starts and ends on it runs its actions, when it accepts
// presses. Its image darkens while held.
class Button : public Component {
 public:
  bool interactable = true;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<ButtonAction> onClick;

  bool isPressed() const { return pressed_; }
  // Accepts presses now: shown, interactable, and no group in the way.
  bool acceptsPresses() const;
  void click();  // runs the actions as a press would

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace fb
