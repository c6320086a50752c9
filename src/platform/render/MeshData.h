#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace fb {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// Triangles whose corners, taken in order, turn about the outward normal by the right-hand
// rule: cross(b - a, c - a) points out of the surface.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

}  // namespace fb
