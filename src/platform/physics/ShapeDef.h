#pragma once

#include <cstdint>

#include "platform/math/Math.h"

namespace fb {

enum class ShapeKind { Box, Sphere, Capsule };

// The size of a collider in its own frame. A capsule stands along its local y axis and
// `height` is its whole height, caps included (a height below twice the radius gives a
// sphere). `center` offsets the geometry from the shape's placement.
struct ShapeGeometry {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0.0f, 0.0f, 0.0f};
  Vec3 boxSize{1.0f, 1.0f, 1.0f};
  float radius = 0.5f;
  float height = 2.0f;
};

struct ShapeDef {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0.0f, 0.0f, 0.0f};
  Vec3 boxSize{1.0f, 1.0f, 1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  // A trigger reports overlaps and never pushes anything.
  bool isTrigger = false;
  bool enabled = true;
  uint64_t userData = 0;

  ShapeGeometry geometry() const { return ShapeGeometry{kind, center, boxSize, radius, height}; }
};

inline ShapeDef defaultShapeDef() { return ShapeDef{}; }

}  // namespace fb
