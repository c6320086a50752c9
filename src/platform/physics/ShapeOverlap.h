#pragma once
#include "platform/EngineInternal.h"

// The exact overlap test used for trigger pairs: the broadphase only says that two boxes
// around the shapes meet, this says whether the shapes themselves do.

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btTransform.h>

namespace fb {

struct Overlap {
  btVector3 pointOnB;
  // Unit normal on B, pointing towards A.
  btVector3 normalOnB;
  // Negative when the shapes sink into each other.
  btScalar distance = 0;
};

// True when the shapes touch or overlap; then `out` holds the deepest point.
bool testOverlap(const btConvexShape& a, const btTransform& transformA, const btConvexShape& b,
                 const btTransform& transformB, Overlap& out);

}  // namespace fb
