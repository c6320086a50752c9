#include "platform/render/PictureTextures.h"

#include <cstring>

#include "platform/render/PixelImage.h"
#include "platform/ui/PictureCatalog.h"

namespace fb {

unsigned PictureTextures::textureFor(const std::string& name, const Picture& picture) {
  auto it = textures_.find(name);
  if (it != textures_.end() && it->second.revision == picture.revision) return it->second.texture.id();
  const size_t row = static_cast<size_t>(picture.width) * 4;
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < row * static_cast<size_t>(picture.height)) {
    return 0;
  }
  PixelImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.channels = 4;
  image.pixels.resize(row * static_cast<size_t>(picture.height));
  // Textures start at the bottom row, pictures at the top one.
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(&image.pixels[static_cast<size_t>(picture.height - 1 - y) * row],
                &picture.rgba[static_cast<size_t>(y) * row], row);
  }
  if (it == textures_.end()) it = textures_.emplace(name, Entry{}).first;
  Entry& entry = it->second;
  // A picture that the GPU refuses is not asked for again until it changes.
  entry.revision = picture.revision;
  ++uploads_;
  if (!entry.texture.create(image, false, Texture2D::Filter::MipmapLinear)) entry.texture.destroy();
  return entry.texture.id();
}

}  // namespace fb
