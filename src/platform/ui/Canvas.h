#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/ui/RectTransform.h"

namespace fb {

// The root of an interface: widgets below it are laid out against a reference resolution
// and scaled to the screen, blending between matching its width (0) and its height (1).
//
// The engine places a root canvas itself: its object sits at the centre of the safe area
// (the screen less any notch or home bar, see Input::safeInsets) and
// is scaled by scaleFactor(), so that world positions below it are screen pixels. A canvas
// inside another canvas is an ordinary widget of the outer one.
class Canvas : public Component {
 public:
  static void describe(TypeBuilder<Canvas>& type);
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  float scaleFactor() const;  // screen pixels per reference pixel
  // The screen in reference pixels: the reference resolution stretched to the screen's shape.
  Vec2 size() const;
  // The canvas's rectangle around its centre, in reference pixels.
  RectTransform::Rect localRect() const;
  bool isRoot() const;
  // Moves and scales the canvas's object onto the screen.
  void place();

  // The outermost canvas that holds the object (itself included); null outside any canvas.
  static Canvas* rootOf(const SceneObject& object);
  // Scaling "with the screen size": the width and height ratios blended in log space, so
  // that halfway between a screen twice as wide and one twice as tall is no scaling at all.
  static float scaleFor(Vec2 screen, Vec2 reference, float match);

  void onShow() override;
  void onHide() override;
};

}  // namespace fb
