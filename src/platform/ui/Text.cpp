/*
 * Gives the alignment names by enum value and the label's colour with its groups' fading applied.
 */
#include "platform/ui/Text.h"

#include <array>

#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace fb {

// The names must stay in the enum's order, as the value is the index: MiddleCenter is 4.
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

}  // namespace fb
