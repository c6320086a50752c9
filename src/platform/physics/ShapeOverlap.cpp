#include "platform/physics/ShapeOverlap.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace fb {

namespace {

// Keeps the deepest point the detector reports.
class DeepestPoint : public btDiscreteCollisionDetectorInterface::Result {
 public:
  bool found = false;
  Overlap overlap;

  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
    if (!found || depth < overlap.distance) {
      overlap.pointOnB = pointInWorld;
      overlap.normalOnB = normalOnBInWorld;
      overlap.distance = depth;
      found = true;
    }
  }
};

// Gaps wider than this are of no interest: overlaps are all we want.
constexpr btScalar kGapOfInterest = 0.01f;

}  // namespace

bool testOverlap(const btConvexShape& a, const btTransform& transformA, const btConvexShape& b,
                 const btTransform& transformB, Overlap& out) {
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = transformA;
  input.m_transformB = transformB;
  // Bullet's GJK measures this bound from the shapes' cores, margins included, as its
  // own contact test does; a tighter bound makes it give up before it converges.
  btScalar reach = a.getMargin() + b.getMargin() + kGapOfInterest;
  input.m_maximumDistanceSquared = reach * reach;
  DeepestPoint result;
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // Exact for boxes, and it ignores the rounding of the margin.
    btBoxBoxDetector detector(static_cast<const btBoxShape*>(&a), static_cast<const btBoxShape*>(&b));
    detector.getClosestPoints(input, result, nullptr);
  } else {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&a, &b, &simplex, &penetration);
    detector.getClosestPoints(input, result, nullptr);
  }
  if (!result.found || result.overlap.distance > 0) {
    return false;
  }
  out = result.overlap;
  return true;
}

}  // namespace fb
