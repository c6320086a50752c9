#pragma once
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/ui/RectTransform.h"

namespace fb {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
std::span<const char* const> enumNames(FillMethod);
// Simple stretches the whole picture over the rectangle. Sliced keeps the picture's border
// (its corners and edges) at its own size and stretches only the middle, so rounded ends
// stay round however long the rectangle is.
enum class ImageType { Simple, Sliced };
std::span<const char* const> enumNames(ImageType);

class Scene;
class PictureCatalog;
struct Picture;

// A picture (by name, from the picture library) tinted by a colour, optionally filled only
// partly: horizontally from the left, vertically from the bottom, or radially from the top.
class Image : public Component {
 public:
  static void describe(TypeBuilder<Image>& type);
  // The pictures images draw from in the scene's engine, to which the game may add its own;
  // null without the interface system.
  static PictureCatalog* catalog(const Scene& scene);
  std::string sprite;  // picture name; empty draws a plain rectangle in the colour
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = true;
  ImageType imageType = ImageType::Simple;
  // Sliced: the border in picture pixels (left, bottom, right, top); a side below 0 takes
  // the picture's own border from the catalog.
  Vec4 border{-1.0f};
  // Sliced: screen pixels per picture pixel of border, before the canvas scale; lower makes
  // the corners smaller.
  float borderScale = 1.0f;

  // The border to slice with, in picture pixels, or zero when the image is not sliced.
  Vec4 sliceBorder(const Picture& picture) const;

  // Sizes the rectangle to the picture's own size. A stretched rectangle stops stretching
  // (its anchors close up on anchorMin), as the picture's size is what was asked for.
  void setNativeSize();

  // The filled part of the rectangle as a polygon in the rectangle's own coordinates (0..1
  // on both axes, y up), to be drawn as a fan of triangles from the first point. The count
  // is 0 when nothing is filled; the points double as texture coordinates.
  static constexpr int kMaxFillPoints = 8;
  static int fillPolygon(FillMethod method, float amount, Vec2 (&points)[kMaxFillPoints]);
  int filledPolygon(Vec2 (&points)[kMaxFillPoints]) const { return fillPolygon(fillMethod, fillAmount, points); }

  // The colour to draw with: the image's own, times its button's look, faded by the groups
  // above it.
  Color displayColor() const;
  // Where the picture goes inside a widget rectangle: all of it, or with preserveAspect the
  // largest centred part that keeps the picture's shape.
  RectTransform::Rect pictureRect(const RectTransform::Rect& widget, const PictureCatalog& pictures) const;
  static RectTransform::Rect fitAspect(const RectTransform::Rect& widget, float aspect);
};

}  // namespace fb
