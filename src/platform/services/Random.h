#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace fb {

// The game's one source of random numbers: PCG32 (XSH RR) with mappings of our own, so that
// one seed gives the same draws on every run, compiler and platform. (The standard
// distributions are not used: their results differ between C++ libraries.)
class Random {
 public:
  Random();
  explicit Random(std::uint64_t seedValue);

  void seed(std::uint64_t seedValue);
  // Selects one of 2^63 independent streams as well.
  void seed(std::uint64_t seedValue, std::uint64_t stream);

  std::uint32_t nextUInt();

  // Uniform in [lo, hi): the lower end included, the upper excluded; equal ends give that
  // end. With hi < lo the ends swap roles and the result lies in [hi, lo).
  int range(int lo, int hi);
  // Uniform between lo and hi, both ends included (in either order).
  float range(float lo, float hi);
  // Uniform in [0, 1], both ends included.
  float value();

  // Uniform over the volume of the sphere of radius 1 (its surface included).
  glm::vec3 insideUnitSphere();

  // Hue, saturation and value each drawn uniformly from its range (in that order), then
  // turned into RGB with alpha 1. Hue wraps around (0 and 1 are both red); saturation and
  // value are clamped to 0..1.
  glm::vec4 colorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax);

  // A version-4 identifier (RFC 4122) in lower case, drawn from this generator so that a
  // seeded run draws the same identifiers every time.
  std::string newGuid();

 private:
  std::uint32_t below(std::uint32_t bound);

  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

}  // namespace fb
