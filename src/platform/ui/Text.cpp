#include "platform/ui/Text.h"

#include <array>

#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

namespace fb {

std::span<const char* const> enumNames(TextAnchor) {
  static constexpr std::array<const char*, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
  return kNames;
}

Color Text::displayColor() const {
  Color c = color;
  c.a *= CanvasGroup::effectiveAlpha(object());
  return c;
}

void Text::describe(TypeBuilder<Text>& type) {
  type.name("Text")
      .field("text", &Text::text)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize, FieldRange{0.0, 2048.0})
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth, FieldRange{0.0, 64.0});
}

}  // namespace fb
