#pragma once
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
std::span<const char* const> enumNames(TextAnchor);

// A text label in its rectangle.
class Text : public Component {
 public:
  static void describe(TypeBuilder<Text>& type);
  std::string text;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  int fontSize = 48;  // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  // An outline round every letter, so a light title reads over any scenery; width in
  // reference pixels, 0 (or a clear colour) for none.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.0f;

  // The colour to draw with: the label's own, faded by the groups above it.
  Color displayColor() const;
  // 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
  static int horizontalPlace(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
  static int verticalPlace(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }
};

}  // namespace fb
