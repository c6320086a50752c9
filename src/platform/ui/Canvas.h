#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

// The root of an interface: widgets below it are laid out against a reference resolution
// and scaled to the screen, blending between matching its width (0) and its height (1).
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  float scaleFactor() const;  // screen pixels per reference pixel
};

}  // namespace fb
