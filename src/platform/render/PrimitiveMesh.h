#pragma once

#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace fb {

// Geometry of the built-in primitives, sized like the scene data expects them:
// cube and sphere 1 across; capsule and cylinder 1 across and 2 tall along Y;
// plane 10 x 10 on XZ facing +Y; quad 1 x 1 on XY facing -Z (towards an unrotated camera).
class PrimitiveMesh {
 public:
  // Round primitives come at a few levels of detail, 0 the finest: a sphere a few pixels
  // across needs no thousand triangles, and a software rasteriser shades every vertex on
  // the thread that draws.
  static constexpr int kDetailLevels = 5;
  static MeshData build(Primitive primitive, int detail = 0);
  // How many sides a round primitive has round its axis at this detail.
  static int segments(int detail);
  // Sphere, capsule and cylinder: the ones whose detail changes anything.
  static bool isRound(Primitive primitive);
  // Half size of the primitive's bounding box in its own space.
  static glm::vec3 halfExtents(Primitive primitive);
};

}  // namespace fb
