#pragma once
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::span<const char* const> enumNames(TextAnchor);

// A text label in its rectangle.
class Text : public Component {
 public:
  std::string text;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  int fontSize = 48;  // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

}  // namespace fb
