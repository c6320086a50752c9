/*
 * Steps a 64-bit state and turns each step into 32 random bits, from which the integer, float,
 * point, colour and identifier draws are built. Seeding fixes the whole sequence that follows. The
 * draws share that one state, so adding, removing or reordering a call changes the results of
 * later ones.
 */
#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {

// PCG's default stream for a seed given alone.
constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1;  // a float holds 24 bits exactly

// Hue 0.25 at full saturation and value gives sector 1.5, so index 1 and f 0.5, and the colour
// (0.5, 1, 0).
glm::vec3 hsvToRgb(float h, float s, float v) {
  const float sector = h * 6.0f;
  // A tiny negative hue can round to exactly 1 when wrapped; the remainder sends sector 6 back to
  // 0, which is red.
  const int index = static_cast<int>(std::floor(sector)) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (index) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

}  // namespace

Random::Random() { seed(0); }

Random::Random(std::uint64_t seedValue) { seed(seedValue); }

void Random::seed(std::uint64_t seedValue) { seed(seedValue, kDefaultStream); }

void Random::seed(std::uint64_t seedValue, std::uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the state to run through all 2^64 values.
  increment_ = (stream << 1u) | 1u;
  nextUInt();
  state_ += seedValue;
  nextUInt();
}

std::uint32_t Random::nextUInt() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps a rotation of 0 from shifting by 32, which is undefined.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

// Unbiased draw in [0, bound) by rejection; bound 0 stands for the full 2^32.
std::uint32_t Random::below(std::uint32_t bound) {
  if (bound == 0) return nextUInt();
  // This is 2^32 mod bound: for 6 it is 4, so draws 0 to 3 are rejected and the remaining
  // 4294967292 divide evenly by 6.
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const std::uint32_t r = nextUInt();
    if (r >= threshold) return r % bound;
  }
}

int Random::range(int lo, int hi) {
  // Equal ends use up no draw, and a span of 0 would make below() return any 32-bit number.
  if (lo == hi) return lo;
  const std::int64_t low = std::min(lo, hi);
  // Taken in 64 bits, since the distance between two ints can overflow an int.
  const std::int64_t span = static_cast<std::int64_t>(std::max(lo, hi)) - low;
  return static_cast<int>(low + below(static_cast<std::uint32_t>(span)));
}

float Random::range(float lo, float hi) {
  const double t = value();
  if (t >= 1.0) return hi;
  // Kept as separate statements so no compiler fuses them into one multiply-add, whose
  // rounding would differ between platforms that have the instruction and those without.
  const double span = static_cast<double>(hi) - static_cast<double>(lo);
  const double offset = span * t;
  const double mixed = static_cast<double>(lo) + offset;
  const auto result = static_cast<float>(mixed);
  // Rounding to float must not carry the result past either end.
  return std::clamp(result, std::min(lo, hi), std::max(lo, hi));
}

float Random::value() {
  const std::uint32_t steps = nextUInt() >> 8u;
  return static_cast<float>(static_cast<double>(steps) / static_cast<double>(kUnitSteps));
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    const glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
    if (lengthSquared <= 1.0f) return p;
  }
}

glm::vec4 Random::colorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax) {
  float h = range(hueMin, hueMax);
  const float s = std::clamp(range(satMin, satMax), 0.0f, 1.0f);
  const float v = std::clamp(range(valMin, valMax), 0.0f, 1.0f);
  // Hue 1.25 becomes 0.25 and -0.25 becomes 0.75; an infinite or NaN hue becomes 0.
  h = std::isfinite(h) ? h - std::floor(h) : 0.0f;
  return glm::vec4(hsvToRgb(h, s, v), 1.0f);
}

std::string Random::newGuid() {
  unsigned char bytes[16];
  for (int word = 0; word < 4; ++word) {
    const std::uint32_t r = nextUInt();
    for (int k = 0; k < 4; ++k) bytes[word * 4 + k] = static_cast<unsigned char>(r >> (24 - 8 * k));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += hex[bytes[i] >> 4];
    text += hex[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace fb
