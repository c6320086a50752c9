#pragma once

#include <cstdint>
#include <vector>

namespace fb {

// Pixels in rows from the bottom up, the order the GPU expects, `channels` bytes each.
struct PixelImage {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;
};

}  // namespace fb
