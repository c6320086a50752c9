/*
 * Feeds hand-made quads to the UI batch builder and checks the geometry and draw runs that come
 * out. Fill shapes are checked through the static fan function alone, by area and centroid, so the
 * tests do not depend on which corner a fan starts from. The other geometry tests call begin(),
 * add quads with a texture number, then read back vertices() and draws(). Each drawn rectangle or
 * sliced cell counts as six vertices, and texture 0 stands for plain colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/render/UiBatchBuilder.h"

namespace fb {
namespace {

// Sums the triangles p[0], p[i], p[i+1]. Taking the absolute value per triangle makes winding
// irrelevant, but overlapping triangles would count twice. The unit square gives 0.5 + 0.5 = 1,
// and fewer than three points give 0.
float fanArea(const glm::vec2* p, int count) {
  float area = 0.0f;
  for (int i = 1; i + 1 < count; ++i) {
    const glm::vec2 a = p[i] - p[0];
    const glm::vec2 b = p[i + 1] - p[0];
    area += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
  }
  return area;
}

// Weights each triangle's centre by its area, so extra points along an edge do not shift the
// result. A fan with no area returns the origin instead of dividing by zero.
glm::vec2 fanCentroid(const glm::vec2* p, int count) {
  glm::vec2 sum{0.0f};
  float total = 0.0f;
  for (int i = 1; i + 1 < count; ++i) {
    const glm::vec2 a = p[i] - p[0];
    const glm::vec2 b = p[i + 1] - p[0];
    const float area = 0.5f * std::fabs(a.x * b.y - a.y * b.x);
    sum += area * (p[0] + p[i] + p[i + 1]) / 3.0f;
    total += area;
  }
  return total > 0.0f ? sum / total : glm::vec2{0.0f};
}

UiQuad filled(FillMethod method, float amount, FillOrigin origin = 0, bool clockwise = true) {
  UiQuad quad;
  quad.rect = {0, 0, 100, 100};
  quad.fillMethod = method;
  quad.fillAmount = amount;
  quad.fillOrigin = origin;
  quad.fillClockwise = clockwise;
  return quad;
}

// Expected values are fractions of the quad with y pointing up, although the rect is 100 by 100.
// Radial origins 0 to 3 are bottom, right, top and left. An eighth clockwise from the right is the
// triangle (0.5, 0.5), (1, 0.5), (1, 0), whose centroid is (0.8333, 0.3333).
TEST(UiBatchBuilder, FillsCoverTheirAmountFromTheirOrigin) {
  const struct {
    const char* name;
    UiQuad quad;
    float area;
    glm::vec2 centroid;
  } cases[] = {
      {"no fill", filled(FillMethod::None, 0.3f), 1.0f, {0.5f, 0.5f}},
      {"horizontal from the left", filled(FillMethod::Horizontal, 0.3f), 0.3f, {0.15f, 0.5f}},
      {"horizontal from the right", filled(FillMethod::Horizontal, 0.3f, 1), 0.3f, {0.85f, 0.5f}},
      {"vertical from the bottom", filled(FillMethod::Vertical, 0.25f), 0.25f, {0.5f, 0.125f}},
      {"vertical from the top", filled(FillMethod::Vertical, 0.25f, 1), 0.25f, {0.5f, 0.875f}},
      {"over-full horizontal", filled(FillMethod::Horizontal, 1.7f), 1.0f, {0.5f, 0.5f}},
      {"radial full", filled(FillMethod::Radial360, 1.0f), 1.0f, {0.5f, 0.5f}},
      {"radial half from the bottom, clockwise", filled(FillMethod::Radial360, 0.5f), 0.5f, {0.25f, 0.5f}},
      {"radial half from the bottom, anticlockwise",
       filled(FillMethod::Radial360, 0.5f, 0, false),
       0.5f,
       {0.75f, 0.5f}},
      {"radial quarter from the top, clockwise", filled(FillMethod::Radial360, 0.25f, 2), 0.25f, {0.75f, 0.75f}},
      {"radial eighth from the right", filled(FillMethod::Radial360, 0.125f, 1), 0.125f, {0.8333f, 0.3333f}},
      {"radial three quarters from the left", filled(FillMethod::Radial360, 0.75f, 3), 0.75f, {0.5833f, 0.5833f}},
  };
  for (const auto& c : cases) {
    glm::vec2 points[UiBatchBuilder::kMaxFanPoints];
    const int count = UiBatchBuilder::fillFan(c.quad, points);
    // Fewer than three points make no triangle, so the measurements below would mean nothing.
    ASSERT_GE(count, 3) << c.name;
    EXPECT_NEAR(fanArea(points, count), c.area, 1e-4f) << c.name;
    const glm::vec2 centroid = fanCentroid(points, count);
    EXPECT_NEAR(centroid.x, c.centroid.x, 1e-3f) << c.name;
    EXPECT_NEAR(centroid.y, c.centroid.y, 1e-3f) << c.name;
  }
}

// Four separate reasons to skip a quad: zero fill, negative fill, zero alpha and zero height. The
// draw list must stay empty too, so a skipped quad leaves no empty run behind.
TEST(UiBatchBuilder, EmptyFillsAndInvisibleQuadsDrawNothing) {
  UiBatchBuilder builder;
  builder.begin();
  builder.addQuad(filled(FillMethod::Horizontal, 0.0f), 1);
  builder.addQuad(filled(FillMethod::Radial360, -0.5f), 1);
  UiQuad clear = filled(FillMethod::None, 1.0f);
  clear.color.a = 0.0f;
  builder.addQuad(clear, 1);
  UiQuad flat = filled(FillMethod::None, 1.0f);
  flat.rect.h = 0.0f;
  builder.addQuad(flat, 1);
  EXPECT_TRUE(builder.vertices().empty());
  EXPECT_TRUE(builder.draws().empty());
}

TEST(UiBatchBuilder, ARunBreaksOnlyWhereThePictureChanges) {
  UiBatchBuilder builder;
  builder.begin();
  const UiQuad quad = filled(FillMethod::None, 1.0f);
  builder.addQuad(quad, 0);  // plain colour: joins whatever run follows
  builder.addQuad(quad, 7);
  builder.addQuad(quad, 7);
  builder.addQuad(quad, 0);
  builder.addQuad(quad, 9);
  builder.addQuad(quad, 7);
  // Textures 0, 7, 7, 0, 9, 7 become runs 7, 9, 7. The first holds four quads, 4 * 6 = 24
  // vertices. The last 7 is not merged back into the first run, which would move it beneath the
  // quad drawn with 9.
  ASSERT_EQ(builder.draws().size(), 3u);
  EXPECT_EQ(builder.draws()[0].texture, 7u);
  EXPECT_EQ(builder.draws()[0].vertexCount, 24);
  EXPECT_EQ(builder.draws()[1].texture, 9u);
  EXPECT_EQ(builder.draws()[2].texture, 7u);
  int total = 0;
  for (const UiDraw& d : builder.draws()) total += d.vertexCount;
  EXPECT_EQ(total, static_cast<int>(builder.vertices().size()));
  // Pictures are sampled, plain quads are not.
  EXPECT_EQ(builder.vertices()[0].textSoftness, -1.0f);
  // Vertex 6 is the first of the second quad, so both kinds sit in one run and the per-vertex
  // value tells them apart.
  EXPECT_EQ(builder.vertices()[6].textSoftness, 0.0f);
}

// Half the short side is 40 / 2 = 20, so a radius of 500 becomes 20. Local positions are measured
// from the centre, hence the bound of 100 on a width of 200.
TEST(UiBatchBuilder, RoundedCornersAreClampedToTheShortSide) {
  UiBatchBuilder builder;
  builder.begin();
  UiQuad pill = filled(FillMethod::None, 1.0f);
  pill.rect = {10, 20, 200, 40};
  pill.cornerRadius = 500.0f;
  builder.addQuad(pill, 1);
  ASSERT_FALSE(builder.vertices().empty());
  for (const UiVertex& v : builder.vertices()) {
    EXPECT_FLOAT_EQ(v.cornerRadius, 20.0f);
    EXPECT_EQ(v.halfSize, glm::vec2(100.0f, 20.0f));
    EXPECT_LE(std::fabs(v.local.x), 100.0f);
  }
}

// Reading single bytes checks the order red, green, blue, alpha whatever the machine's endianness.
// 0.5 * 255 = 127.5 rounds up to 128, and the alpha of 2 is clamped to 255.
TEST(UiBatchBuilder, ColoursPackAsBytesInMemoryOrder) {
  const std::uint32_t packed = UiBatchBuilder::packColor({1.0f, 0.5f, 0.0f, 2.0f});
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&packed);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 128);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 255);
}

// The distinct x (or y) positions of a batch's corners, and the texture u (or v) at each.
std::vector<std::pair<float, float>> gridLine(const UiBatchBuilder& b, int axis) {
  // Positions are rounded to hundredths so float noise does not split one grid line in two.
  // Texture coordinates are kept exact, and two of them at the same position stay as two entries,
  // which is how a collapsed middle shows up.
  std::set<std::pair<float, float>> seen;
  for (const UiVertex& v : b.vertices()) seen.insert({std::round(v.position[axis] * 100.0f) / 100.0f, v.uv[axis]});
  return {seen.begin(), seen.end()};
}

TEST(UiBatchBuilder, ASlicedQuadKeepsItsBorderAndStretchesOnlyTheMiddle) {
  using Line = std::vector<std::pair<float, float>>;
  const auto sliced = [](float w, float h, FillMethod fill, float amount, FillOrigin origin = 0) {
    UiQuad q;
    q.rect = {10, 20, w, h};
    q.picture = "Panel";
    q.slice = {16, 8, 16, 8};
    q.sliceUv = {0.25f, 0.125f, 0.25f, 0.125f};
    q.fillMethod = fill;
    q.fillAmount = amount;
    q.fillOrigin = origin;
    return q;
  };
  // Borders shrink only on the axis where they do not fit. At width 16 the two 16-wide borders are
  // halved to 8, giving 10, 18, 18, 26. A quarter of height 40 leaves 10, so the 8-high borders
  // become 5. The middle then has no size and its cells are dropped, leaving 6 of 9. A linear fill
  // resizes the panel rather than cropping it, so texture coordinates still run from 0 to 1.
  const struct {
    const char* name;
    UiQuad quad;
    Line xs;
    Line ys;
    size_t cells;
  } cases[] = {
      {"wide",
       sliced(200, 40, FillMethod::None, 1),
       {{10, 0}, {26, 0.25f}, {194, 0.75f}, {210, 1}},
       {{20, 0}, {28, 0.125f}, {52, 0.875f}, {60, 1}},
       9},
      {"narrower than its borders: both shrink alike",
       sliced(16, 40, FillMethod::None, 1),
       {{10, 0}, {18, 0.25f}, {18, 0.75f}, {26, 1}},
       {{20, 0}, {28, 0.125f}, {52, 0.875f}, {60, 1}},
       6},
      {"filled halfway from the left: the filled part keeps both ends",
       sliced(200, 40, FillMethod::Horizontal, 0.5f),
       {{10, 0}, {26, 0.25f}, {94, 0.75f}, {110, 1}},
       {{20, 0}, {28, 0.125f}, {52, 0.875f}, {60, 1}},
       9},
      {"filled from the right",
       sliced(200, 40, FillMethod::Horizontal, 0.5f, 1),
       {{110, 0}, {126, 0.25f}, {194, 0.75f}, {210, 1}},
       {{20, 0}, {28, 0.125f}, {52, 0.875f}, {60, 1}},
       9},
      {"filled a quarter from the bottom",
       sliced(200, 40, FillMethod::Vertical, 0.25f),
       {{10, 0}, {26, 0.25f}, {194, 0.75f}, {210, 1}},
       {{20, 0}, {25, 0.125f}, {25, 0.875f}, {30, 1}},
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiBatchBuilder b;
    b.begin();
    b.addQuad(c.quad, 3);
    EXPECT_EQ(gridLine(b, 0), c.xs);
    EXPECT_EQ(gridLine(b, 1), c.ys);
    EXPECT_EQ(b.vertices().size(), c.cells * 6);
    ASSERT_EQ(b.draws().size(), 1u);
    EXPECT_EQ(b.draws()[0].texture, 3u);
  }

  UiBatchBuilder b;
  b.begin();
  b.addQuad(sliced(200, 40, FillMethod::Horizontal, 0), 3);
  EXPECT_TRUE(b.vertices().empty()) << "nothing filled, nothing drawn";
  // The builder is still empty here, so only the radial quad is measured. Half a turn clockwise
  // from the bottom covers the left half, so the leftmost corner is the rect's own edge at x = 10.
  UiQuad radial = sliced(200, 40, FillMethod::Radial360, 0.5f);
  b.addQuad(radial, 3);
  const auto left = gridLine(b, 0).front();
  EXPECT_FLOAT_EQ(left.first, 10.0f) << "a radial fill draws as a plain picture";
  EXPECT_NEAR(left.second, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace fb
