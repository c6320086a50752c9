#pragma once
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
std::span<const char* const> enumNames(FillMethod);

// A picture (by name, from the picture library) tinted by a colour, optionally filled only
// partly: horizontally from the left, vertically from the bottom, or radially from the top.
class Image : public Component {
 public:
  std::string sprite;  // picture name; empty draws a plain rectangle in the colour
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = true;

  // Sizes the rectangle to the picture's own size.
  void setNativeSize();
};

}  // namespace fb
