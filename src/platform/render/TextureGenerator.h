#pragma once

#include "platform/render/PixelImage.h"
#include "platform/render/RenderFrame.h"

namespace fb {

// Makes the procedural textures in code. Every texture tiles seamlessly, so a material can
// repeat it with a texture scale and scroll it with a texture offset.
class TextureGenerator {
 public:
  static constexpr int kSize = 256;
  static PixelImage make(TextureKind texture);
  // The texture's image at its size, not yet painted.
  static PixelImage blank(TextureKind texture);
  // Paints rows [firstRow, firstRow + rows) of the texture into its blank image (rows past the
  // last are left out): a caller that must give way now and then, as the browser's start-up
  // does, makes a texture a band at a time, and gets the same pixels as make().
  static void paintRows(TextureKind texture, PixelImage& image, int firstRow, int rows);
};

}  // namespace fb
