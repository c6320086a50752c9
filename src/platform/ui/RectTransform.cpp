#include "platform/ui/RectTransform.h"

#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/Canvas.h"

namespace fb {

RectTransform::Rect RectTransform::rectIn(const Rect& parentRect) const {
  const Vec2 size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
  const Vec2 min = -pivot * size;
  return Rect{min.x, min.y, size.x, size.y};
}

// The point inside the parent's rectangle that anchoredPosition is measured from: where the
// pivot would sit with anchoredPosition at zero.
Vec2 RectTransform::anchorReference(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::layOut(const Rect& parentRect) {
  SceneObject& o = object();
  const Vec2 anchor = anchorReference(parentRect);
  const Vec3 local = o.localPosition();
  const Vec2 at(local.x, local.y);
  // A widget moved through its object since the last layout stays where it was moved. On
  // the first layout an object placed away from its parent's origin (a spawn at a point, a
  // position in data) counts as moved; one left at the origin is placed by its anchors.
  const bool moved = laidOut_ ? at != placedAt_ : at != Vec2(0.0f);
  if (moved) anchoredPosition = at - anchor;
  laidOut_ = true;
  const Vec2 want = anchor + anchoredPosition;
  if (want != at) o.setLocalPosition(Vec3(want, local.z));
  placedAt_ = want;
}

RectTransform::Rect RectTransform::inheritedRect(const SceneObject& object, const Rect& parentRect) {
  const Vec3 p = object.localPosition();
  const Vec3 s = object.localScale();
  if (s.x == 0.0f || s.y == 0.0f) return Rect{};
  const Vec2 min = (parentRect.min() - Vec2(p.x, p.y)) / Vec2(s.x, s.y);
  return Rect{min.x, min.y, parentRect.width / s.x, parentRect.height / s.y};
}

RectTransform::Rect RectTransform::rectOf(const SceneObject& object) {
  if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot()) return canvas->localRect();
  const SceneObject* parent = object.parent();
  if (const RectTransform* rt = object.getComponent<RectTransform>())
    return parent ? rt->rectIn(rectOf(*parent)) : rt->rectIn(Rect{});
  return parent ? inheritedRect(object, rectOf(*parent)) : Rect{};
}

RectTransform::Rect RectTransform::localRect() const { return rectOf(object()); }

void RectTransform::screenCornersOf(const SceneObject& object, Vec2 (&corners)[4]) {
  const Rect r = rectOf(object);
  const Vec2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  const Mat4 m = object.localToWorld();
  for (int i = 0; i < 4; ++i) {
    const Color w = m * Color(local[i], 0.0f, 1.0f);
    corners[i] = Vec2(w.x, w.y);
  }
}

RectTransform::Rect RectTransform::bounds(const Vec2 (&corners)[4]) {
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform::Rect RectTransform::screenRectOf(const SceneObject& object) {
  Vec2 c[4];
  screenCornersOf(object, c);
  return bounds(c);
}

RectTransform::Rect RectTransform::screenRect() const { return screenRectOf(object()); }

RectTransform::Rect RectTransform::referenceRect() const {
  const Rect s = screenRect();
  const Canvas* canvas = Canvas::rootOf(object());
  const float k = canvas ? canvas->scaleFactor() : 1.0f;
  return Rect{s.x / k, s.y / k, s.width / k, s.height / k};
}

void RectTransform::describe(TypeBuilder<RectTransform>& type) {
  type.name("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace fb
