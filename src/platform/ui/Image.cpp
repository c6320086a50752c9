/*
 * Works out the shape, colour and place of an image from its fields, and leaves the drawing to its
 * callers. The fill becomes a polygon in 0..1 coordinates, the colour gathers the button's tint
 * and the groups' fade, and the rectangle shrinks to the picture's shape when asked. Picture sizes
 * and borders come from the catalog; setNativeSize is the one method here that changes the
 * component.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PictureCatalog.h"
#include "platform/ui/UiSystem.h"

namespace fb {

PictureCatalog* Image::catalog(const Scene& scene) {
  UiSystem* ui = scene.engine().system<UiSystem>();
  return ui ? &ui->pictures() : nullptr;
}

std::span<const char* const> enumNames(FillMethod) {
  // The names stand in the enumerators' order. The array is static because the returned span only
  // points at it.
  static constexpr std::array<const char*, 4> kNames = {"None", "Horizontal", "Vertical", "Radial360"};
  return kNames;
}

std::span<const char* const> enumNames(ImageType) {
  static constexpr std::array<const char*, 2> kNames = {"Simple", "Sliced"};
  return kNames;
}

Vec4 Image::sliceBorder(const Picture& picture) const {
  if (imageType != ImageType::Sliced) return Vec4(0.0f);
  Vec4 b;
  // Each side chooses for itself: a border of (10, -1, -1, -1) sets the left and takes the other
  // three from the picture.
  for (int side = 0; side < 4; ++side) b[side] = border[side] >= 0.0f ? border[side] : picture.border[side];
  // A border wider than the picture would sample outside it.
  b.x = std::min(b.x, static_cast<float>(picture.width));
  // The right side gets only what the left has left over: 80 and 80 on a picture 100 wide become
  // 80 and 20. Top and bottom share the height the same way.
  b.z = std::min(b.z, static_cast<float>(picture.width) - b.x);
  b.y = std::min(b.y, static_cast<float>(picture.height));
  b.w = std::min(b.w, static_cast<float>(picture.height) - b.y);
  return b;
}

void Image::setNativeSize() {
  if (sprite.empty()) return;
  UiSystem* ui = scene().engine().system<UiSystem>();
  RectTransform* rt = object().getComponent<RectTransform>();
  if (!ui || !rt) return;
  // This lookup may read the PNG from disk. An unknown picture leaves the rectangle as it was.
  const Picture* picture = ui->pictures().find(sprite);
  if (!picture) return;
  // With the anchors together the parent's size adds nothing, so sizeDelta alone is the size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = picture->size();
}

namespace {

int fillRect(float right, float top, Vec2 (&points)[Image::kMaxFillPoints]) {
  points[0] = Vec2(0.0f, 0.0f);
  points[1] = Vec2(right, 0.0f);
  points[2] = Vec2(right, top);
  points[3] = Vec2(0.0f, top);
  return 4;
}

// A fan round the centre from twelve o'clock, clockwise: the corners already passed, then
// the point where the sweep's edge leaves the square.
int fillRadial(float amount, Vec2 (&points)[Image::kMaxFillPoints]) {
  static constexpr Vec2 kCorners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};  // at 45, 135, 225, 315 degrees
  const Vec2 centre(0.5f, 0.5f);
  int n = 0;
  points[n++] = centre;
  points[n++] = Vec2(0.5f, 1.0f);
  const float sweep = amount * 360.0f;
  // A corner is added once the sweep is past it. An amount of 0.3 sweeps 108 degrees: past 45, so
  // (1, 1) is in, but short of 135. The edge then leaves the square at about (1, 0.34).
  for (int i = 0; i < 4; ++i)
    if (sweep > 45.0f + 90.0f * static_cast<float>(i)) points[n++] = kCorners[i];
  // A full turn ends where it began. With the centre, the start and four corners this makes seven
  // points, the most a fill produces, within kMaxFillPoints.
  if (amount >= 1.0f) {
    points[n++] = Vec2(0.5f, 1.0f);
    return n;
  }
  const float angle = sweep * kDegToRad;
  const Vec2 dir(std::sin(angle), std::cos(angle));
  // Scales the longer component to 0.5, which puts the point on the square's side rather than on a
  // circle.
  const float reach = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
  points[n++] = centre + dir * reach;
  return n;
}

}  // namespace

int Image::fillPolygon(FillMethod method, float amount, Vec2 (&points)[kMaxFillPoints]) {
  // Without a fill method the amount is ignored, so even 0 gives the whole rectangle.
  if (method == FillMethod::None) return fillRect(1.0f, 1.0f, points);
  if (!(amount > 0.0f)) return 0;  // also NaN: nothing is filled rather than garbage
  const float a = std::min(amount, 1.0f);
  switch (method) {
    case FillMethod::Horizontal:
      return fillRect(a, 1.0f, points);
    case FillMethod::Vertical:
      return fillRect(1.0f, a, points);
    case FillMethod::Radial360:
      return fillRadial(a, points);
    case FillMethod::None:
      break;
  }
  return fillRect(1.0f, 1.0f, points);
}

Color Image::displayColor() const {
  Color c = color;
  if (const Button* button = object().getComponent<Button>()) c *= button->tint();
  // The groups fade only the alpha; red, green and blue stay as tinted.
  c.a *= CanvasGroup::effectiveAlpha(object());
  return c;
}

RectTransform::Rect Image::fitAspect(const RectTransform::Rect& widget, float aspect) {
  if (!(aspect > 0.0f) || widget.width <= 0.0f || widget.height <= 0.0f) return widget;
  // Tries the full width first and falls back to the full height if that is too tall. A square
  // picture in a 200 by 100 widget would be 200 high, so it becomes 100 by 100, moved in by 50.
  float w = widget.width, h = widget.width / aspect;
  if (h > widget.height) {
    h = widget.height;
    w = h * aspect;
  }
  return RectTransform::Rect{widget.x + (widget.width - w) * 0.5f, widget.y + (widget.height - h) * 0.5f, w, h};
}

RectTransform::Rect Image::pictureRect(const RectTransform::Rect& widget, const PictureCatalog& pictures) const {
  // A sliced picture fills its rectangle: its corners keep their shape on their own.
  if (!preserveAspect || sprite.empty() || imageType == ImageType::Sliced) return widget;
  // Looks only at what is already in memory, so the whole widget is the answer until something
  // else has loaded the picture.
  const Picture* picture = pictures.findLoaded(sprite);
  if (!picture || picture->height <= 0) return widget;
  return fitAspect(widget, static_cast<float>(picture->width) / static_cast<float>(picture->height));
}

void Image::describe(TypeBuilder<Image>& type) {
  type.name("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget)
      .field("imageType", &Image::imageType)
      .field("border", &Image::border, kAnyNumbers)
      .field("borderScale", &Image::borderScale, FieldRange{0.0, 1000.0});
}

}  // namespace fb
