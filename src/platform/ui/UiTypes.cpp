/*
 * Ties the widget types and the interface system to the rest of the engine. One function binds
 * field names to members in a type registry; the other creates the system that lays out, presses
 * and draws those widgets.
 */
#include <memory>

#include "platform/data/EngineTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace fb {

void registerUiTypes(TypeRegistry& types) {
  types.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  types.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
  // Nested groups multiply their alpha, each clamped to 0..1: 0.5 inside 0.5 draws at 0.25.
  // Turning off interactable also stops presses, whatever blocksRaycasts says.
  types.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  // The fontSize range is the same as in Text::describe(); keep the two in step.
  types.add<Text>("Text")
      .field("text", &Text::text)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize, FieldRange{0.0, 2048.0})
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold);
  types.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget);
  // UiSystem checks the onClick actions when a scene is loaded and reports the first bad one as
  // fatal.
  types.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("onClick", &Button::onClick)
      .field("clickSound", &Button::clickSound);
  types.add<Joystick>("Joystick")
      .field("handleRange", &Joystick::handleRange)
      .field("deadZone", &Joystick::deadZone)
      .field("handle", &Joystick::handle);
}

void installUiSystem(Engine& engine) {
  UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>(engine));
  // The engine gets a plain pointer here, so ~UiSystem() clears the locator if it is still this
  // system.
  engine.setButtonLocator(&ui);
}

}  // namespace fb
