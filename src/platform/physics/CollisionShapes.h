#pragma once

// Builds Bullet's collision shapes from the engine's shape geometry.

#include "platform/physics/ShapeDef.h"

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

namespace fb {

// Sizes are made usable rather than refused: negative sizes count by their magnitude and
// anything degenerate becomes a very small solid, so a zero-sized collider in scene data
// still behaves predictably.
ShapeGeometry sanitizeGeometry(const ShapeGeometry& geometry);

std::unique_ptr<btConvexInternalShape> makeCollisionShape(const ShapeGeometry& geometry);

// The offset of the geometry from the shape's placement.
inline btTransform centerOffset(const ShapeGeometry& geometry) {
    return btTransform(btQuaternion(0, 0, 0, 1),
                       btVector3(geometry.center.x, geometry.center.y, geometry.center.z));
}

}  // namespace fb
