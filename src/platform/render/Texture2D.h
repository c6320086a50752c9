#pragma once

#include "platform/render/PixelImage.h"

namespace fb {

// An OpenGL texture owned by this object. Needs the renderer's context to be current.
class Texture2D {
 public:
  Texture2D() = default;
  ~Texture2D();
  Texture2D(Texture2D&& other) noexcept;
  Texture2D& operator=(Texture2D&& other) noexcept;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  enum class Filter {
    Linear,         // no mipmaps
    MipmapNearest,  // bilinear in the nearest mipmap: calm in the distance, and cheaper
    MipmapLinear,   // trilinear: for pictures and text that get drawn small
  };

  // One channel (red) or four (RGBA). Repeating textures tile.
  bool create(const PixelImage& image, bool repeat, Filter filter);
  void destroy();
  void bind(int unit) const;

  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace fb
