/*
 * Turns quads and laid-out text into one vertex list and a list of runs, each a texture with a
 * range of vertices. A quad goes through the nine-part slicing or through a small fan unrolled
 * into triangles; text becomes two triangles per glyph, after an optional plate. Both paths pick a
 * run first, append vertices, then recount the last run from the end of the list, so vertices may
 * only be added to the last run. begin() empties the lists; the other calls add to them, and what
 * is added later comes later in the list.
 */
#include "platform/render/UiBatchBuilder.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

// Corners run anticlockwise from the lower left. An empty or inverted rectangle gives 0 points,
// which addQuad() takes as nothing to draw.
int rectangleFan(float x0, float y0, float x1, float y1, glm::vec2 (&points)[UiBatchBuilder::kMaxFanPoints]) {
  if (x1 <= x0 || y1 <= y0) return 0;
  points[0] = {x0, y0};
  points[1] = {x1, y0};
  points[2] = {x1, y1};
  points[3] = {x0, y1};
  return 4;
}

// Where a ray from the centre at this angle leaves the unit square.
glm::vec2 squareEdge(float degrees) {
  const float radians = glm::radians(degrees);
  const glm::vec2 direction{std::cos(radians), std::sin(radians)};
  // The larger component meets its side first. At 0 degrees the reach is 0.5, giving (1, 0.5); at
  // 45 degrees it is about 0.707, giving the corner (1, 1). Both components cannot be near zero
  // together, so the division holds.
  const float reach = 0.5f / std::max(std::fabs(direction.x), std::fabs(direction.y));
  return glm::clamp(glm::vec2{0.5f} + direction * reach, glm::vec2{0.0f}, glm::vec2{1.0f});
}

// The fan is the centre, the start, the corners passed and the end: at most 7 points, within
// kMaxFanPoints. Half a turn clockwise from the bottom gives (0.5, 0.5), (0.5, 0), (0, 0), (0, 1),
// (0.5, 1), which is the left half.
int radialFan(float amount, FillOrigin origin, bool clockwise, glm::vec2 (&points)[UiBatchBuilder::kMaxFanPoints]) {
  static constexpr float kOriginDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kOriginDegrees[std::clamp(origin, 0, 3)];
  // Screen y points up, so turning clockwise lowers the angle.
  const float turn = clockwise ? -1.0f : 1.0f;
  const float sweep = amount * 360.0f;
  int count = 0;
  points[count++] = {0.5f, 0.5f};
  points[count++] = squareEdge(start);
  for (int corner = 0; corner < 4; ++corner) {
    const float offset = 45.0f + 90.0f * static_cast<float>(corner);
    // Each start is the middle of a side, so corners lie 45, 135, 225 and 315 degrees on. One
    // exactly at the sweep is left to the end point, or it would appear twice.
    if (offset >= sweep) break;
    points[count++] = squareEdge(start + turn * offset);
  }
  points[count++] = squareEdge(start + turn * sweep);
  return count;
}

}  // namespace

// Light letters are the ones that vanish against a bright sky or a pale track; dark ones
// read on their own and keep their crisp edges.
float UiBatchBuilder::haloFor(const glm::vec4& color) {
  const float luminance = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
  return luminance >= kHaloFromLuminance ? kHaloOpacity : 0.0f;
}

std::uint32_t UiBatchBuilder::packColor(const glm::vec4& color) {
  const auto channel = [](float v) {
    // Clamping first keeps each channel within its 8 bits, so it cannot spill into its neighbour;
    // 0.5 becomes 128.
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) | (channel(color.a) << 24);
}

int UiBatchBuilder::fillFan(const UiQuad& quad, glm::vec2 (&points)[kMaxFanPoints]) {
  const float amount = std::clamp(quad.fillAmount, 0.0f, 1.0f);
  switch (quad.fillMethod) {
    case FillMethod::None:
      return rectangleFan(0.0f, 0.0f, 1.0f, 1.0f, points);
    case FillMethod::Horizontal:
      // Origin 1 fills from the far side: an amount of 0.25 covers 0.75 to 1 instead of 0 to 0.25.
      // Amount 0 leaves no width and so no points.
      return quad.fillOrigin == 1 ? rectangleFan(1.0f - amount, 0.0f, 1.0f, 1.0f, points)
                                  : rectangleFan(0.0f, 0.0f, amount, 1.0f, points);
    case FillMethod::Vertical:
      return quad.fillOrigin == 1 ? rectangleFan(0.0f, 1.0f - amount, 1.0f, 1.0f, points)
                                  : rectangleFan(0.0f, 0.0f, 1.0f, amount, points);
    case FillMethod::Radial360:
      // radialFan() would return 3 points here, with start and end together, and addQuad() would
      // emit a triangle without area.
      if (amount <= 0.0f) return 0;
      if (amount >= 1.0f) return rectangleFan(0.0f, 0.0f, 1.0f, 1.0f, points);
      return radialFan(amount, quad.fillOrigin, quad.fillClockwise, points);
  }
  return 0;
}

void UiBatchBuilder::begin() {
  vertices_.clear();
  draws_.clear();
  glyphCount_ = 0;
}

// A new run starts at the current end of the vertices and stays at count 0 until the caller has
// appended. Plain quad, picture 5, text, picture 7 makes two runs, 5 and 7.
void UiBatchBuilder::useTexture(unsigned texture) {
  if (draws_.empty()) {
    draws_.push_back({texture, static_cast<int>(vertices_.size()), 0});
  } else if (draws_.back().texture != texture) {
    // A run that so far holds only text and plain quads can take any picture.
    if (draws_.back().texture == 0) {
      draws_.back().texture = texture;
    } else {
      draws_.push_back({texture, static_cast<int>(vertices_.size()), 0});
    }
  }
}

void UiBatchBuilder::joinAnyRun() {
  if (draws_.empty()) draws_.push_back({0, static_cast<int>(vertices_.size()), 0});
}

bool UiBatchBuilder::frameOf(const UiQuad& quad, QuadFrame& frame) {
  const UiRect& r = quad.rect;
  // A turned quad spans its corners; its own size is the length of its sides.
  frame.origin = quad.turned ? quad.corners[0] : glm::vec2{r.x, r.y};
  frame.alongX = quad.turned ? quad.corners[1] - quad.corners[0] : glm::vec2{r.w, 0.0f};
  frame.alongY = quad.turned ? quad.corners[3] - quad.corners[0] : glm::vec2{0.0f, r.h};
  frame.size = {glm::length(frame.alongX), glm::length(frame.alongY)};
  // addSliced() divides by both lengths, so a quad with a side of no length must be turned away
  // here.
  return frame.size.x > 0.0f && frame.size.y > 0.0f;
}

bool UiBatchBuilder::sliced(const UiQuad& quad) {
  return quad.fillMethod != FillMethod::Radial360 && !quad.picture.empty() &&
         (quad.slice.x > 0.0f || quad.slice.y > 0.0f || quad.slice.z > 0.0f || quad.slice.w > 0.0f);
}

void UiBatchBuilder::addSliced(const UiQuad& quad, const QuadFrame& frame) {
  // The filled part, in fractions of the quad; the slicing is laid over it alone.
  const float amount = quad.fillMethod == FillMethod::None ? 1.0f : std::clamp(quad.fillAmount, 0.0f, 1.0f);
  // A horizontal fill of 0.25 spans (0, 0) to (0.25, 1), or (0.75, 0) to (1, 1) from origin 1.
  // Without a fill the amount is 1, so either branch keeps the whole quad.
  glm::vec2 from{0.0f}, to{1.0f};
  const int axis = quad.fillMethod == FillMethod::Vertical ? 1 : 0;
  if (quad.fillOrigin == 1) {
    from[axis] = 1.0f - amount;
  } else {
    to[axis] = amount;
  }
  const glm::vec2 size = (to - from) * frame.size;
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Borders that do not fit shrink together, so a short gauge keeps round ends.
  const float fitX = std::min(1.0f, size.x / std::max(quad.slice.x + quad.slice.z, 1e-6f));
  // Lower and upper borders of 20 in a fill 30 high scale by 0.75 to 15 each, leaving no middle
  // row. The tiny minimum avoids dividing by zero when there are no borders.
  const float fitY = std::min(1.0f, size.y / std::max(quad.slice.y + quad.slice.w, 1e-6f));
  const float xs[4] = {0.0f, quad.slice.x * fitX, size.x - quad.slice.z * fitX, size.x};
  const float ys[4] = {0.0f, quad.slice.y * fitY, size.y - quad.slice.w * fitY, size.y};
  // Texture borders keep their full share even when the pixel borders shrink, so the ends are
  // scaled down and not cut off.
  const float us[4] = {0.0f, quad.sliceUv.x, 1.0f - quad.sliceUv.z, 1.0f};
  const float vs[4] = {0.0f, quad.sliceUv.y, 1.0f - quad.sliceUv.w, 1.0f};
  const glm::vec2 unitX = frame.alongX / frame.size.x;
  const glm::vec2 unitY = frame.alongY / frame.size.y;
  const glm::vec2 start = frame.origin + unitX * (from.x * frame.size.x) + unitY * (from.y * frame.size.y);
  const glm::vec2 half = 0.5f * size;
  const std::uint32_t color = packColor(quad.color);
  const auto emit = [&](int i, int j) {
    const glm::vec2 p{xs[i], ys[j]};
    vertices_.push_back(
        {start + unitX * p.x + unitY * p.y, {us[i], vs[j]}, color, p - half, half, 0.0f, 0.0f, 0.0f, 0.0f});
  };
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Columns and rows without extent, such as a missing border, add no triangles.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      emit(i, j);
      emit(i + 1, j);
      emit(i + 1, j + 1);
      emit(i, j);
      emit(i + 1, j + 1);
      emit(i, j + 1);
    }
  }
  draws_.back().vertexCount = static_cast<int>(vertices_.size()) - draws_.back().firstVertex;
}

void UiBatchBuilder::addQuad(const UiQuad& quad, unsigned picture) {
  const UiRect& r = quad.rect;
  if (r.w <= 0.0f || r.h <= 0.0f || quad.color.a <= 0.0f) return;
  if (picture != 0 && sliced(quad)) {
    QuadFrame frame;
    if (!frameOf(quad, frame)) return;
    // Leaving before useTexture() keeps an empty fill from opening a run or changing the texture
    // of one.
    if (quad.fillMethod != FillMethod::None && quad.fillAmount <= 0.0f) return;
    useTexture(picture);
    addSliced(quad, frame);
    return;
  }
  glm::vec2 points[kMaxFanPoints];
  const int count = fillFan(quad, points);
  if (count < 3) return;
  if (picture != 0) {
    useTexture(picture);
  } else {
    joinAnyRun();
  }
  QuadFrame frame;
  if (!frameOf(quad, frame)) return;
  const glm::vec2 origin = frame.origin;
  const glm::vec2 alongX = frame.alongX;
  const glm::vec2 alongY = frame.alongY;
  const glm::vec2 size = frame.size;
  const glm::vec2 half = 0.5f * size;
  // A radius beyond half the shorter side is cut back: 12 on a 100 by 20 quad becomes 10.
  const float radius = std::clamp(quad.cornerRadius, 0.0f, std::min(half.x, half.y));
  const std::uint32_t color = packColor(quad.color);
  const float style = picture != 0 ? 0.0f : -1.0f;
  const auto emit = [&](const glm::vec2& p) {
    // The local position and half size describe the whole quad even when only part is filled, so
    // the corner radius belongs to the full shape. addSliced() measures from the filled part
    // instead.
    vertices_.push_back(
        {origin + alongX * p.x + alongY * p.y, p, color, (p - 0.5f) * size, half, radius, style, 0.0f, 0.0f});
  };
  // Four points give the triangles 0-1-2 and 0-2-3.
  for (int i = 1; i + 1 < count; ++i) {
    emit(points[0]);
    emit(points[i]);
    emit(points[i + 1]);
  }
  draws_.back().vertexCount = static_cast<int>(vertices_.size()) - draws_.back().firstVertex;
}

// The lower edge y0 takes v1 and the upper edge v0, because v runs against screen y. The run's
// count is left to addText().
void UiBatchBuilder::addGlyphs(std::uint32_t color, float softness, float edge, float halo) {
  const auto emit = [&](float x, float y, float u, float v) {
    vertices_.push_back({{x, y}, {u, v}, color, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, softness, edge, halo});
  };
  for (const GlyphQuad& g : glyphs_) {
    emit(g.x0, g.y0, g.u0, g.v1);
    emit(g.x1, g.y0, g.u1, g.v1);
    emit(g.x1, g.y1, g.u1, g.v0);
    emit(g.x0, g.y0, g.u0, g.v1);
    emit(g.x1, g.y1, g.u1, g.v0);
    emit(g.x0, g.y1, g.u0, g.v0);
  }
}

void UiBatchBuilder::addPlate(const glm::vec4& color, float fontSize) {
  // Reads the first glyph, so glyphs_ must not be empty; addText() returns before this when it is.
  UiRect ink{glyphs_.front().x0, glyphs_.front().y0, 0.0f, 0.0f};
  float right = glyphs_.front().x1;
  float top = glyphs_.front().y1;
  for (const GlyphQuad& g : glyphs_) {
    ink.x = std::min(ink.x, g.x0);
    ink.y = std::min(ink.y, g.y0);
    right = std::max(right, g.x1);
    top = std::max(top, g.y1);
  }
  const float margin = 0.3f * fontSize;
  UiQuad plate;
  // At font size 20 the margin is 6, so ink of 100 by 14 gets a plate of 112 by 26.
  plate.rect = {ink.x - margin, ink.y - margin, right - ink.x + 2.0f * margin, top - ink.y + 2.0f * margin};
  plate.color = color;
  plate.cornerRadius = margin;
  addQuad(plate, 0);
}

void UiBatchBuilder::addText(const UiText& text, const FontAtlas& font, TextLayout& layout) {
  if (text.text.empty() || text.color.a <= 0.0f || text.fontSize <= 0.0f) return;
  glyphs_.clear();
  const float size = text.minFontSize > 0.0f
                         ? layout.fit(font, text.text, text.rect, text.fontSize, text.minFontSize).size
                         : text.fontSize;
  layout.layout(font, text.text, text.rect, size, text.alignH, text.alignV, glyphs_);
  if (glyphs_.empty()) return;
  if (text.plateColor.a > 0.0f) addPlate(text.plateColor, size);
  joinAnyRun();
  glyphCount_ += static_cast<int>(glyphs_.size());
  // Screen pixels per atlas pixel, taken from the fitted size and not the requested one.
  const float scale = size / font.baseSize();
  // Half a screen pixel of the distance field, so glyph edges are antialiased at any size.
  const float softness = 0.5f * font.distancePerPixel() / scale;
  // Bold moves the outline outwards by a few atlas pixels, well inside the field's reach.
  const float edge = text.bold ? kOutlineEdge - kBoldWidening * font.distancePerPixel() : kOutlineEdge;
  if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
    // The outline is the same letters drawn first, fattened by its width in the distance
    // field; the field only reaches so far beyond the letters, so a wide outline stops there.
    const float widened = edge - text.outlineWidth / scale * font.distancePerPixel();
    // A width of 2 at scale 0.5 is 4 atlas pixels; at 0.05 of distance per pixel, that lowers an
    // edge of 0.5 to 0.3.
    addGlyphs(packColor(text.outlineColor), softness, std::max(widened, kOutlineFloor), 0.0f);
    // Outlined glyphs are emitted twice and so counted twice.
    glyphCount_ += static_cast<int>(glyphs_.size());
  }
  addGlyphs(packColor(text.color), softness, edge, haloFor(text.color));
  draws_.back().vertexCount = static_cast<int>(vertices_.size()) - draws_.back().firstVertex;
}

}  // namespace fb
