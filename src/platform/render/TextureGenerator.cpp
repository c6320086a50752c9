#include "platform/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fb {
namespace {

// Scrambles a lattice point and a seed into a repeatable value from 0 to 1. The arithmetic is
// unsigned because it is meant to wrap, which would be undefined for signed integers, and 24 bits
// are what a float can hold exactly.
float hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Eases from 0 to 1 with zero slope at both ends, so the noise shows no creases at cell borders.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a lattice of `cells` x `cells` that wraps, so the tile repeats seamlessly.
float tiledNoise(float u, float v, int cells, int seed) {
  const float x = u * static_cast<float>(cells);
  const float y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = smooth(x - static_cast<float>(x0));
  const float fy = smooth(y - static_cast<float>(y0));
  // Wraps indices into the lattice: with 4 cells, 4 becomes 0 and -1 becomes 3, so the last cell
  // blends towards the values of the first.
  const auto at = [&](int ix, int iy) {
    return hash(((ix % cells) + cells) % cells, ((iy % cells) + cells) % cells, seed);
  };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

// Each octave doubles the cells and halves the weight, with its own seed so that the layers do not
// repeat one another. Dividing by the total, 0.75 for two octaves, keeps the result within 0 to 1.
// octaves must be at least 1, or this is zero divided by zero.
float fractalNoise(float u, float v, int cells, int octaves, int seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * tiledNoise(u, v, cells << o, seed + o * 31);
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

// 1 on the thin ridges where the noise crosses its middle, falling to 0 away from them:
// the shape of cracks.
float ridges(float u, float v, int cells, int seed, float sharpness) {
  const float n = fractalNoise(u, v, cells, 4, seed);
  // Noise of 0.6 gives 0.8 before the power, and a sharpness of 6 lowers that to about 0.26, so
  // higher values draw thinner lines.
  return std::pow(1.0f - std::min(1.0f, std::fabs(n - 0.5f) * 2.0f), sharpness);
}

glm::vec3 mix3(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

glm::vec3 lava(float u, float v) {
  const float heat = fractalNoise(u, v, 4, 5, 11);
  const float veins = ridges(u, v, 3, 23, 6.0f);
  const glm::vec3 crust{0.55f, 0.12f, 0.04f};
  const glm::vec3 molten{1.0f, 0.42f, 0.06f};
  const glm::vec3 white{1.0f, 0.9f, 0.45f};
  // mix3 clamps the blend, so heat below about 0.19 is pure crust and above about 0.81 pure
  // molten, while 0.5 lies halfway.
  glm::vec3 c = mix3(crust, molten, heat * 1.6f - 0.3f);
  return mix3(c, white, veins * 1.2f);
}

glm::vec3 ice(float u, float v) {
  const float cloud = fractalNoise(u, v, 4, 4, 5);
  const float cracks = ridges(u, v, 2, 41, 14.0f);
  // Scaling u and v back to pixel coordinates gives each pixel its own value, of which the
  // threshold below lights roughly one in 250.
  const float sparkle =
      hash(static_cast<int>(u * TextureGenerator::kSize), static_cast<int>(v * TextureGenerator::kSize), 77);
  glm::vec3 c = mix3(glm::vec3{0.66f, 0.84f, 0.96f}, glm::vec3{0.86f, 0.95f, 1.0f}, cloud * 1.4f - 0.2f);
  c = mix3(c, glm::vec3{1.0f}, cracks * 0.85f);
  if (sparkle > 0.996f) {
    c = glm::vec3{1.0f};
  }
  return c;
}

glm::vec3 stripes(float u, float v) {
  // Two bands per tile across the direction of travel, with soft edges so that they do
  // not shimmer when they scroll past in the distance.
  const float band = 0.5f + 0.5f * std::cos(v * 2.0f * 3.14159265f * 2.0f);
  // Steepens the cosine wave: below about 0.42 it is flat 0, above about 0.58 flat 1, with a short
  // ramp between.
  const float edge = std::clamp((band - 0.5f) * 6.0f + 0.5f, 0.0f, 1.0f);
  const float grain = fractalNoise(u, v, 16, 2, 3) * 0.05f;
  return glm::vec3{0.84f + 0.16f * edge - grain};
}

glm::vec3 checker(float u, float v) {
  // Each term is 0 or 1, which makes two by two squares; the even count lets the pattern carry on
  // across tile borders.
  const bool light = (static_cast<int>(u * 2.0f) + static_cast<int>(v * 2.0f)) % 2 == 0;
  return glm::vec3{light ? 1.0f : 0.8f};
}

// Ice under a lattice of white crystal lines (across, along and, from the second stage, on
// the diagonal) whose count across the tile grows with the stage; between them the ice is
// dimmed, so the lines stand out by brightness alone. Whole line counts keep the tile seamless.
glm::vec3 frostMarks(float u, float v, int stage) {
  const float lines = static_cast<float>(1 + stage);
  const float width = 0.06f + 0.03f * static_cast<float>(stage);
  const float directions[3] = {u, v, u + v};
  float mark = 0.0f;
  for (int d = 0; d < (stage >= 2 ? 3 : 2); ++d) {
    const float t = directions[d] * lines;
    const float distance = std::fabs(t - std::round(t));
    mark = std::max(mark, std::clamp((width - distance) / 0.02f, 0.0f, 1.0f));
  }
  return mix3(ice(u, v) * 0.55f, glm::vec3{1.0f}, mark);
}

// Lava crossed by near-black diagonal bands, as a warning is painted.
glm::vec3 lavaBanded(float u, float v) {
  const float t = (u + v) * 3.0f;
  const float band = t - std::floor(t);
  const float dark = std::clamp((band - 0.5f) / 0.04f, 0.0f, 1.0f) * std::clamp((0.96f - band) / 0.04f, 0.0f, 1.0f);
  return mix3(lava(u, v), glm::vec3{0.06f, 0.03f, 0.03f}, dark);
}

glm::vec3 sample(TextureKind texture, float u, float v) {
  switch (texture) {
    case TextureKind::Lava:
      return lava(u, v);
    case TextureKind::Ice:
      return ice(u, v);
    case TextureKind::Stripes:
      return stripes(u, v);
    case TextureKind::Checker:
      return checker(u, v);
    case TextureKind::FrostMarks1:
      return frostMarks(u, v, 1);
    case TextureKind::FrostMarks2:
      return frostMarks(u, v, 2);
    case TextureKind::FrostMarks3:
      return frostMarks(u, v, 3);
    case TextureKind::LavaBanded:
      return lavaBanded(u, v);
    case TextureKind::None:
      break;
  }
  return glm::vec3{1.0f};
}

std::uint8_t toByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PixelImage TextureGenerator::make(TextureKind texture) {
  PixelImage image = blank(texture);
  paintRows(texture, image, 0, image.height);
  return image;
}

PixelImage TextureGenerator::blank(TextureKind texture) {
  PixelImage image;
  const int size = texture == TextureKind::None ? 1 : kSize;
  image.width = size;
  image.height = size;
  image.channels = 4;
  image.pixels.resize(static_cast<size_t>(size) * size * 4);
  return image;
}

void TextureGenerator::paintRows(TextureKind texture, PixelImage& image, int firstRow, int rows) {
  const int size = image.width;
  const int endRow = std::min(image.height, firstRow + rows);
  for (int y = std::max(0, firstRow); y < endRow; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const glm::vec3 c = sample(texture, u, v);
      std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      p[3] = 255;
    }
  }
}

}  // namespace fb
