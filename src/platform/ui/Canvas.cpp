#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/UiSystem.h"

namespace fb {

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
  // A minimised window or a broken reference has no meaningful ratio; 1 keeps every rect finite.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  // A 2160x1920 screen against 1080x1920 gives logs of 1 and 0; a match of 0.5 blends them to 0.5,
  // a scale of about 1.41.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(lerp(logWidth, logHeight, match));
}

namespace {

// The screen less what a notch or a home bar covers: the interface fits inside it, while
// the world is drawn over the whole screen.
void safeArea(const Input& input, Vec2& size, Vec2& centre) {
  const Vec2 screen(static_cast<float>(std::max(input.screenWidth(), 0)),
                    static_cast<float>(std::max(input.screenHeight(), 0)));
  const Input::Insets& in = input.safeInsets();
  // Insets that leave too little (a bad report from the platform) are ignored.
  const Vec2 inside(screen.x - in.left - in.right, screen.y - in.top - in.bottom);
  if (!(inside.x >= screen.x * 0.5f && inside.y >= screen.y * 0.5f)) {
    size = screen;
    centre = screen * 0.5f;
    return;
  }
  size = inside;
  // Screen pixels have y up: the top inset comes off the high end.
  centre = Vec2(in.left + size.x * 0.5f, in.bottom + size.y * 0.5f);
}

}  // namespace

float Canvas::scaleFactor() const {
  Vec2 area{0.0f};
  Vec2 centre{0.0f};
  safeArea(engine().input(), area, centre);
  return scaleFor(area, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  Vec2 area{0.0f};
  Vec2 centre{0.0f};
  safeArea(engine().input(), area, centre);
  return area / scaleFactor();
}

RectTransform::Rect Canvas::localRect() const {
  const Vec2 s = size();
  return RectTransform::Rect{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// The search starts at the parent, so the canvas does not find itself.
bool Canvas::isRoot() const {
  for (const SceneObject* p = object().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

void Canvas::place() {
  SceneObject& o = object();
  const float k = scaleFactor();
  Vec2 area{0.0f};
  Vec2 middle{0.0f};
  safeArea(engine().input(), area, middle);
  const Vec3 centre(middle.x, middle.y, o.position().z);
  // Written only on change, so that an idle interface leaves transform stamps alone.
  if (o.position() != centre) o.setPosition(centre);
  if (o.localScale() != Vec3(k)) o.setLocalScale(Vec3(k));
  if (o.localRotation() != identityRotation()) o.setLocalRotation(identityRotation());
}

// Walks all the way up and keeps overwriting the result, so the last canvas found is the
// outermost.
Canvas* Canvas::rootOf(const SceneObject& object) {
  Canvas* root = nullptr;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) root = c;
  return root;
}

void Canvas::onShow() {
  if (UiSystem* ui = scene().engine().system<UiSystem>()) ui->canvasShown(*this);
}

void Canvas::onHide() {
  if (UiSystem* ui = scene().engine().system<UiSystem>()) ui->canvasHidden(*this);
}

void Canvas::describe(TypeBuilder<Canvas>& type) {
  type.name("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace fb
