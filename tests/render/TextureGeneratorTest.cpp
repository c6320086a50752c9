#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/TextureGenerator.h"

namespace fb {
namespace {

glm::vec3 texel(const PixelImage& image, int x, int y) {
  // Pixels lie row by row, four bytes each, and the fourth is not read. Widening y first keeps the
  // product in size_t.
  const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return glm::vec3{p[0], p[1], p[2]} / 255.0f;
}

glm::vec3 average(const PixelImage& image) {
  glm::vec3 sum{0.0f};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) sum += texel(image, x, y);
  }
  return sum / static_cast<float>(image.width * image.height);
}

// Across the wrap the texture must change no more than between any two neighbours, or a
// seam shows on every tile of a scrolling track.
float worstStep(const PixelImage& image, bool acrossWrap) {
  float worst = 0.0f;
  // The width counts the rows as well as the columns, so the image must be square.
  const int n = image.width;
  for (int i = 0; i < n; ++i) {
    // For n = 8 the pair is 7 and 0 across the wrap, or 3 and 4 in the middle.
    const int a = acrossWrap ? n - 1 : n / 2 - 1;
    const int b = acrossWrap ? 0 : n / 2;
    const glm::vec3 dx = glm::abs(texel(image, a, i) - texel(image, b, i));
    const glm::vec3 dy = glm::abs(texel(image, i, a) - texel(image, i, b));
    worst = std::max(worst, std::max(std::max(dx.x, dx.y), std::max(std::max(dx.z, dy.x), std::max(dy.y, dy.z))));
  }
  return worst;
}

TEST(TextureGenerator, TexturesTileWithoutSeams) {
  for (TextureKind t : {TextureKind::Lava, TextureKind::Ice, TextureKind::Stripes}) {
    const PixelImage image = TextureGenerator::make(t);
    ASSERT_EQ(image.width, TextureGenerator::kSize);
    // 0.1 is about 25 of 255 byte steps, which leaves room for a middle pair that happens to be
    // flat.
    EXPECT_LE(worstStep(image, true), worstStep(image, false) + 0.1f) << static_cast<int>(t);
  }
}

TEST(TextureGenerator, ColoursReadAsWhatTheyAre) {
  const glm::vec3 lava = average(TextureGenerator::make(TextureKind::Lava));
  EXPECT_GT(lava.r, lava.g);
  EXPECT_GT(lava.g, lava.b);
  const glm::vec3 ice = average(TextureGenerator::make(TextureKind::Ice));
  EXPECT_GT(ice.b, ice.r);
  EXPECT_GT(ice.r, 0.6f) << "ice is pale";
  // Tinted textures stay light and grey so the material colour decides the hue.
  for (TextureKind t : {TextureKind::Stripes, TextureKind::Checker}) {
    const glm::vec3 c = average(TextureGenerator::make(t));
    EXPECT_NEAR(c.r, c.b, 0.01f);
    EXPECT_GT(c.r, 0.8f);
  }
  const PixelImage none = TextureGenerator::make(TextureKind::None);
  EXPECT_EQ(texel(none, 0, 0), glm::vec3(1.0f));
}

// The browser's start-up paints a texture a band of rows at a time: any cut into bands, the
// last one short and one asked for past the end, gives the pixels of the texture made whole.
TEST(TextureGenerator, PaintedInBandsItIsTheTextureMadeWhole) {
  for (int kind = 0; kind < kTextureKindCount; ++kind) {
    const auto t = static_cast<TextureKind>(kind);
    const PixelImage whole = TextureGenerator::make(t);
    for (int band : {7, 16, TextureGenerator::kSize}) {
      PixelImage image = TextureGenerator::blank(t);
      ASSERT_EQ(image.pixels.size(), whole.pixels.size());
      for (int row = 0; row < image.height + band; row += band) TextureGenerator::paintRows(t, image, row, band);
      EXPECT_TRUE(image.pixels == whole.pixels) << "kind " << kind << ", bands of " << band;
    }
    // One band alone paints its rows and no others.
    PixelImage image = TextureGenerator::blank(t);
    TextureGenerator::paintRows(t, image, 1, 1);
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const bool inBand = i >= row && i < 2 * row;
      if (image.pixels[i] != (inBand ? whole.pixels[i] : 0)) {
        ADD_FAILURE() << "kind " << kind << ": byte " << i
                      << (inBand ? " of the band is wrong" : " is outside the band");
        break;
      }
    }
  }
}

}  // namespace
}  // namespace fb
