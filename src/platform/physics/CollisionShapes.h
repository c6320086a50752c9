#pragma once
#include "platform/EngineInternal.h"

// Builds Bullet's collision shapes from the engine's shape geometry.

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

#include "platform/physics/ShapeDef.h"

namespace fb {

// Sizes are made usable rather than refused: negative sizes count by their magnitude and
// anything degenerate becomes a very small solid, so a zero-sized collider in scene data
// still behaves predictably.
ShapeGeometry sanitizeGeometry(const ShapeGeometry& geometry);

std::unique_ptr<btConvexInternalShape> makeCollisionShape(const ShapeGeometry& geometry);

// Where the geometry sits for a shape placed at `placement`: moved by its centre offset.
inline btTransform withCenter(const btTransform& placement, const ShapeGeometry& geometry) {
  if (geometry.center == Vec3(0.0f)) return placement;
  btTransform moved = placement;
  moved.setOrigin(placement(btVector3(geometry.center.x, geometry.center.y, geometry.center.z)));
  return moved;
}

}  // namespace fb
