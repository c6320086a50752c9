#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

// A widget's rectangle, laid out inside its parent's rectangle (or the canvas) by anchors,
// in reference pixels of the canvas. Screen rectangles have y growing upwards.
//
// The widget's place is its scene object's local position, as for any other object: the
// layout writes the anchored place there, and a widget moved through its object (by game
// code, an animation or a change of parent) keeps where it was put, with anchoredPosition
// following. So a template spawned at a widget's world position lands on that widget.
class RectTransform : public Component {
 public:
  static void describe(TypeBuilder<RectTransform>& type);
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the lower left corner; y grows upwards
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  };
  // Where this widget lies on the screen now (the bounds of its corners, should it be turned).
  Rect screenRect() const;
  // The rectangle in the canvas's reference pixels, from the canvas's lower left corner.
  Rect referenceRect() const;
  // The rectangle in the object's own units, around its pivot (the pivot is at 0, 0).
  Rect localRect() const;

  // The pure layout against a parent rectangle given in the parent's own units.
  Rect rectIn(const Rect& parentRect) const;
  Vec2 anchorReference(const Rect& parentRect) const;
  // Sizes and places the widget inside its parent's rectangle; the frame's layout pass calls
  // it from the canvas down.
  void layOut(const Rect& parentRect);

  // The rectangle that an object of a widget tree offers its children: its RectTransform's,
  // or for a plain object the parent's rectangle seen from its own transform.
  static Rect rectOf(const SceneObject& object);
  static Rect inheritedRect(const SceneObject& object, const Rect& parentRect);
  // The screen corners and bounds of any object of a widget tree, by rectOf().
  static void screenCornersOf(const SceneObject& object, Vec2 (&corners)[4]);
  static Rect screenRectOf(const SceneObject& object);
  static Rect bounds(const Vec2 (&corners)[4]);

 private:
  Vec2 placedAt_{0.0f};
  bool laidOut_ = false;
};

}  // namespace fb
