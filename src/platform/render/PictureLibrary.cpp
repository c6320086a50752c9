/*
 * Checks RGBA pixels, flips them into bottom-up order and keeps them as textures under a name.
 * Loading from a file decodes it and goes through the same path as pixels handed in directly, so
 * both obey the same limits. Failures return false with the reason in `error`, and lookups report
 * an unknown name as null or empty.
 */
#include "platform/render/PictureLibrary.h"

#include <stb_image.h>

#include <cstring>

#include "platform/render/Image.h"

namespace fb {
namespace {

constexpr int kMaxSide = 8192;

}  // namespace

bool PictureLibrary::add(const std::string& name, int width, int height, const std::uint8_t* rgba, std::string& error) {
  if (name.empty()) {
    error = "a picture needs a name";
    return false;
  }
  // Rejecting bad sizes first keeps the casts to size_t below from turning a negative into a huge
  // count.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || rgba == nullptr) {
    error = "picture '" + name + "': size " + std::to_string(width) + "x" + std::to_string(height) +
            " is not between 1 and " + std::to_string(kMaxSide);
    return false;
  }
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  const size_t row = static_cast<size_t>(width) * 4;
  image.pixels.resize(row * static_cast<size_t>(height));
  // Textures start at the bottom row, pictures at the top one.
  for (int y = 0; y < height; ++y) {
    // With height 3, source row 0 lands in row 2 and row 2 in row 0.
    std::memcpy(&image.pixels[static_cast<size_t>(height - 1 - y) * row], rgba + static_cast<size_t>(y) * row, row);
  }
  Texture2D texture;
  // Created before the map is touched, so a failed replacement leaves the earlier picture in
  // place.
  if (!texture.create(image, false, Texture2D::Filter::MipmapLinear)) {
    error = "picture '" + name + "': the GPU refused the texture";
    return false;
  }
  pictures_[name] = std::move(texture);
  return true;
}

bool PictureLibrary::load(const std::string& name, const std::string& pngPath, std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 makes stb_image expand every file to RGBA, as add() expects; `channels` still
  // receives the file's own count.
  stbi_uc* pixels = stbi_load(pngPath.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    error = pngPath + ": cannot load picture '" + name + "' (" + (reason ? reason : "unknown error") + ")";
    return false;
  }
  const bool ok = add(name, width, height, pixels, error);
  // Freed whether or not add() succeeded, since it works from its own flipped copy.
  stbi_image_free(pixels);
  if (!ok) error = pngPath + ": " + error;
  return ok;
}

const Texture2D* PictureLibrary::find(const std::string& name) const {
  const auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::optional<glm::ivec2> PictureLibrary::size(const std::string& name) const {
  const Texture2D* texture = find(name);
  if (texture == nullptr) return std::nullopt;
  return glm::ivec2{texture->width(), texture->height()};
}

}  // namespace fb
