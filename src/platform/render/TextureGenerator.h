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
};

}  // namespace fb
