/*
 * Uploads a pixel image into a GL texture and keeps its id and size. The id has one owner: moving
 * hands it over and leaves 0 behind, which destroy() skips. An image that fails the checks is
 * refused before the old texture is touched.
 */
#include "platform/render/Texture2D.h"

#include <utility>

#include "platform/render/GlApi.h"

namespace fb {

Texture2D::~Texture2D() { destroy(); }

Texture2D::Texture2D(Texture2D&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
  if (this != &other) {
    destroy();
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

bool Texture2D::create(const PixelImage& image, bool repeat, Filter filter) {
  if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 4)) return false;
  // Widening the first factor makes the whole product size_t; a 64 x 64 RGBA image needs 16384
  // bytes.
  const size_t expected = static_cast<size_t>(image.width) * image.height * image.channels;
  if (image.pixels.size() < expected) return false;
  destroy();
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 3 pixels wide
  // would be read as 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = image.channels == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = image.channels == 1 ? GL_RED : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, image.width, image.height, 0, format, GL_UNSIGNED_BYTE, image.pixels.data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint minFilter = GL_LINEAR;
  // Mipmaps are derived from level 0, so this must follow the upload.
  if (filter != Filter::Linear) {
    glGenerateMipmap(GL_TEXTURE_2D);
    minFilter = filter == Filter::MipmapNearest ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  width_ = image.width;
  height_ = image.height;
  return true;
}

void Texture2D::destroy() {
  if (id_ != 0) {
    glDeleteTextures(1, &id_);
    id_ = 0;
  }
}

void Texture2D::bind(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace fb
