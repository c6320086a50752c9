#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

// A widget's rectangle, laid out inside its parent's rectangle (or the canvas) by anchors,
// in reference pixels of the canvas. Screen rectangles have y growing upwards.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin bottom left
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  };
  // Where this widget lies on the screen now.
  Rect screenRect() const;
  // The rectangle in the canvas's reference pixels.
  Rect referenceRect() const;
};

}  // namespace fb
