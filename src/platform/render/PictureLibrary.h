#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/Texture2D.h"

namespace fb {

// Named pictures for the interface, each with its native size in pixels.
class PictureLibrary {
 public:
  // Replaces a picture of the same name. Pixels are RGBA, top row first.
  bool add(const std::string& name, int width, int height, const std::uint8_t* rgba, std::string& error);
  bool load(const std::string& name, const std::string& pngPath, std::string& error);
  const Texture2D* find(const std::string& name) const;
  std::optional<glm::ivec2> size(const std::string& name) const;
  void clear() { pictures_.clear(); }

 private:
  std::unordered_map<std::string, Texture2D> pictures_;
};

}  // namespace fb
