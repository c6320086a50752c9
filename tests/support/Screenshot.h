#pragma once
// A screenshot that the game wrote, read back for the tests that check what a window showed.

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace testsupport {

struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // Pixel in screen coordinates with y up, as the frame description uses them.
  glm::vec3 at(int x, int yUp) const {
    const int row = height - 1 - yUp;
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
    return glm::vec3{p[0], p[1], p[2]} / 255.0f;
  }
};

// Empty (no pixels, zero size) when the file is missing or not an image.
inline Png readPng(const std::filesystem::path& path) {
  Png png;
  int channels = 0;
  if (stbi_uc* data = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 3)) {
    png.rgb.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 3);
    stbi_image_free(data);
  }
  return png;
}

// How far two colours lie apart in their most different channel, 0 to 1.
inline float maxDifference(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return std::max(d.x, std::max(d.y, d.z));
}

}  // namespace testsupport
