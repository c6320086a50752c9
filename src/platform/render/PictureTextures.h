#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/Texture2D.h"

namespace fb {

struct Picture;

// The GPU copies of the interface's pictures. The pictures themselves live in the
// interface's picture catalogue; a copy is made the first time a picture is drawn and
// made again when the catalogue replaces it (its revision grows).
class PictureTextures {
 public:
  // The texture of `picture`, known by `name`; 0 when the GPU refuses it.
  unsigned textureFor(const std::string& name, const Picture& picture);
  void clear() { textures_.clear(); }
  int size() const { return static_cast<int>(textures_.size()); }
  // Copies made so far, refused ones included.
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    Texture2D texture;
    std::uint32_t revision = 0;
  };
  std::unordered_map<std::string, Entry> textures_;
  int uploads_ = 0;
};

}  // namespace fb
