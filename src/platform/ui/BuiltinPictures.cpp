#include "platform/ui/BuiltinPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/services/StartupSlices.h"
#include "platform/ui/PictureCatalog.h"

namespace fb {

namespace {

// A picture being painted with shapes given as signed distances (negative inside, in
// pixels); half a pixel of distance blends into the edge, so every outline is smooth.
// Coordinates have y up, as on the screen; rows are stored top first, as pictures are.
class Painter {
 public:
  // Four bytes per pixel, all zero, so the picture starts fully transparent.
  Painter(int width, int height) : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4, 0) {}

  // Samples the distance at each pixel's centre. A centre on the outline gets coverage 0.5, one
  // half a pixel or more inside gets 1, and one half a pixel or more outside gets 0 and is left
  // untouched.
  void fill(const std::function<float(Vec2)>& distance, Color color) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float coverage =
            clamp01(0.5f - distance(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
        if (coverage > 0.0f) blend(x, y, color, coverage * color.a);
      }
    }
  }

  // Moves the pixels out, so it has to be the last call on a painter.
  std::vector<std::uint8_t> take() { return std::move(rgba_); }

 private:
  // Source over, in straight (not premultiplied) alpha.
  void blend(int x, int y, Color color, float alpha) {
    // Flips y into the top-first row order: in a picture 64 high, y = 0 lands in row 63.
    std::uint8_t* px =
        &rgba_[(static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    const float below = px[3] / 255.0f;
    // Half-opaque paint over an empty pixel gives out = 0.5 and keeps the paint's full colour,
    // because the mix is divided by out. Over an opaque pixel, out is 1 and the two colours
    // average.
    const float out = alpha + below * (1.0f - alpha);
    for (int i = 0; i < 3; ++i) {
      const float dst = px[i] / 255.0f;
      const float mixed = out > 0.0f ? (color[i] * alpha + dst * below * (1.0f - alpha)) / out : 0.0f;
      px[i] = static_cast<std::uint8_t>(std::lround(clamp01(mixed) * 255.0f));
    }
    px[3] = static_cast<std::uint8_t>(std::lround(clamp01(out) * 255.0f));
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

float circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// Inside means within the outer circle and beyond the inner one. With radii 33 and 30, a point
// 31.5 from the centre gives max(-1.5, -1.5) = -1.5, the middle of the band.
float ring(Vec2 p, Vec2 centre, float outer, float inner) {
  const float d = glm::length(p - centre);
  return std::max(d - outer, inner - d);
}

float roundedBox(Vec2 p, Vec2 min, Vec2 max, float radius) {
  const Vec2 half = (max - min) * 0.5f;
  // Folds the point into one quadrant and measures from a box shrunk by the radius, which is taken
  // off again at the end. For a box from 0 to 128 with radius 32, the point (128, 64) gives q =
  // (32, -32), a length of 32 and a distance of 0, exactly on the edge. The radius must not exceed
  // half the shorter side.
  const Vec2 q = glm::abs(p - (min + half)) - (half - Vec2(radius));
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float box(Vec2 p, Vec2 min, Vec2 max) { return roundedBox(p, min, max, 0.0f); }

const Color kGold(1.0f, 0.80f, 0.22f, 1.0f);
const Color kDeepGold(0.80f, 0.56f, 0.08f, 1.0f);
const Color kWhite(1.0f);
// The radius of the rounded corners of "Panel", in its pixels.
constexpr float kPanelCorner = 32.0f;

std::vector<std::uint8_t> solid(int width, int height) {
  return std::vector<std::uint8_t>(static_cast<size_t>(width * height) * 4, 255);
}

std::vector<std::uint8_t> disc() {
  Painter p(64, 64);
  // The half pixel short of 32 leaves room for the blend, which reaches zero at the picture's
  // border.
  p.fill([](Vec2 q) { return circle(q, Vec2(32.0f), 31.5f); }, kWhite);
  return p.take();
}

std::vector<std::uint8_t> coin() {
  Painter p(96, 96);
  const Vec2 c(48.0f);
  // The smaller gold disc covers all but the outer 7 pixels of this one, which remain as the rim.
  p.fill([c](Vec2 q) { return circle(q, c, 46.0f); }, kDeepGold);
  p.fill([c](Vec2 q) { return circle(q, c, 39.0f); }, kGold);
  p.fill([c](Vec2 q) { return ring(q, c, 33.0f, 30.0f); }, Color(0.90f, 0.66f, 0.12f, 1.0f));
  // A soft glint on the upper left, as light from above catches the face.
  p.fill([](Vec2 q) { return circle(q, Vec2(34.0f, 64.0f), 7.0f); }, Color(1.0f, 0.96f, 0.75f, 0.8f));
  return p.take();
}

float keyShape(Vec2 q) {
  const float bow = ring(q, Vec2(28.0f, 56.0f), 20.0f, 9.0f);
  const float shaft = roundedBox(q, Vec2(44.0f, 51.0f), Vec2(90.0f, 61.0f), 3.0f);
  const float tooth1 = roundedBox(q, Vec2(66.0f, 34.0f), Vec2(74.0f, 54.0f), 2.0f);
  const float tooth2 = roundedBox(q, Vec2(80.0f, 38.0f), Vec2(88.0f, 54.0f), 2.0f);
  return std::min({bow, shaft, tooth1, tooth2});
}

std::vector<std::uint8_t> key() {
  Painter p(96, 96);
  // The same shape grown by 2.5 pixels goes down first and shows as a border round the gold one,
  // also inside the bow, where the hole shrinks from radius 9 to 6.5.
  p.fill([](Vec2 q) { return keyShape(q) - 2.5f; }, kDeepGold);
  p.fill([](Vec2 q) { return keyShape(q); }, kGold);
  return p.take();
}

std::vector<std::uint8_t> chest() {
  Painter p(192, 192);
  const Color wood(0.56f, 0.33f, 0.16f, 1.0f);
  const Color darkWood(0.42f, 0.23f, 0.10f, 1.0f);
  const Color outline(0.24f, 0.13f, 0.06f, 1.0f);
  // Body and lid are joined before growing, so a single outline runs round both. Later fills cover
  // its interior, which makes the order of the fills matter.
  p.fill(
      [](Vec2 q) {
        return std::min(roundedBox(q, Vec2(14.0f, 18.0f), Vec2(178.0f, 122.0f), 10.0f),
                        roundedBox(q, Vec2(10.0f, 108.0f), Vec2(182.0f, 172.0f), 28.0f)) -
               3.0f;
      },
      outline);
  p.fill([](Vec2 q) { return roundedBox(q, Vec2(14.0f, 18.0f), Vec2(178.0f, 122.0f), 10.0f); }, wood);
  p.fill([](Vec2 q) { return roundedBox(q, Vec2(10.0f, 112.0f), Vec2(182.0f, 172.0f), 28.0f); }, darkWood);
  // Metal bands over lid and body, and the seam between them.
  p.fill(
      [](Vec2 q) {
        return std::min(box(q, Vec2(38.0f, 18.0f), Vec2(52.0f, 172.0f)),
                        box(q, Vec2(140.0f, 18.0f), Vec2(154.0f, 172.0f)));
      },
      kDeepGold);
  p.fill([](Vec2 q) { return box(q, Vec2(12.0f, 106.0f), Vec2(180.0f, 116.0f)); }, kGold);
  // The lock plate and its keyhole.
  p.fill([](Vec2 q) { return roundedBox(q, Vec2(82.0f, 80.0f), Vec2(110.0f, 124.0f), 5.0f); }, kGold);
  // The circle reaches down to y = 101 and the slot up to 104, so they overlap and the keyhole has
  // no gap.
  p.fill(
      [](Vec2 q) {
        return std::min(circle(q, Vec2(96.0f, 106.0f), 5.0f), box(q, Vec2(94.0f, 88.0f), Vec2(98.0f, 104.0f)));
      },
      outline);
  return p.take();
}

std::vector<std::uint8_t> panel() {
  Painter p(128, 128);
  p.fill([](Vec2 q) { return roundedBox(q, Vec2(0.0f), Vec2(128.0f), kPanelCorner); }, kWhite);
  return p.take();
}

// A cog of eight teeth round a hole, white to be tinted: the settings button.
std::vector<std::uint8_t> gear() {
  Painter p(96, 96);
  p.fill(
      [](Vec2 q) {
        const Vec2 d = q - Vec2(48.0f);
        const float r = glm::length(d);
        const float teeth = std::cos(8.0f * std::atan2(d.y, d.x));
        const float outer = teeth > 0.25f ? 44.0f : 34.0f;
        return std::max(r - outer, 14.0f - r);
      },
      kWhite);
  return p.take();
}

// Two upright bars, white to be tinted: the pause button.
std::vector<std::uint8_t> pauseBars() {
  Painter p(96, 96);
  p.fill(
      [](Vec2 q) {
        return std::min(roundedBox(q, Vec2(22.0f, 16.0f), Vec2(40.0f, 80.0f), 5.0f),
                        roundedBox(q, Vec2(56.0f, 16.0f), Vec2(74.0f, 80.0f), 5.0f));
      },
      kWhite);
  return p.take();
}

}  // namespace

// Each picture is painted in the start-up, the browser's page getting its turns between them.
void addBuiltinPictures(PictureCatalog& catalog) {
  catalog.addFallbackPicture("White", 4, 4, solid(4, 4));
  catalog.addFallbackPicture("Circle", 64, 64, disc());
  StartupSlices::yieldIfDue();
  catalog.addFallbackPicture("Coin", 96, 96, coin());
  StartupSlices::yieldIfDue();
  catalog.addFallbackPicture("Key", 96, 96, key());
  StartupSlices::yieldIfDue();
  catalog.addFallbackPicture("Chest", 192, 192, chest());
  StartupSlices::yieldIfDue();
  catalog.addFallbackPicture("Panel", 128, 128, panel());
  // The rounded corners and a pixel of their edge, so a sliced panel keeps round corners.
  catalog.setBorder("Panel", Vec4(kPanelCorner + 1.0f));
  StartupSlices::yieldIfDue();
  catalog.addFallbackPicture("Gear", 96, 96, gear());
  StartupSlices::yieldIfDue();
  catalog.addFallbackPicture("Pause", 96, 96, pauseBars());
}

}  // namespace fb
