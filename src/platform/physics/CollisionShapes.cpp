#include "platform/physics/CollisionShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace fb {

namespace {

constexpr float kMinExtent = 1e-3f;

// Bullet rounds a box's edges by its margin, which makes corner contacts come late. Boxes
// only meet other boxes through the exact box-box test, and meet spheres and capsules
// whose own margin is their radius, so a thin margin is safe and keeps edges sharp.
constexpr btScalar kBoxMargin = 0.001f;

float usableLength(float value, float fallback) {
  if (!std::isfinite(value)) {
    return fallback;
  }
  return std::max(std::fabs(value), kMinExtent);
}

}  // namespace

ShapeGeometry sanitizeGeometry(const ShapeGeometry& geometry) {
  ShapeGeometry clean = geometry;
  if (!isFinite(clean.center)) {
    clean.center = Vec3(0.0f);
  }
  clean.boxSize = Vec3(usableLength(geometry.boxSize.x, 1.0f), usableLength(geometry.boxSize.y, 1.0f),
                       usableLength(geometry.boxSize.z, 1.0f));
  clean.radius = usableLength(geometry.radius, 0.5f);
  clean.height = std::isfinite(geometry.height) ? std::fabs(geometry.height) : 2.0f;
  return clean;
}

std::unique_ptr<btConvexInternalShape> makeCollisionShape(const ShapeGeometry& raw) {
  ShapeGeometry geometry = sanitizeGeometry(raw);
  switch (geometry.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(geometry.radius);
    case ShapeKind::Capsule: {
      // Bullet measures only the straight part between the caps.
      float straight = std::max(0.0f, geometry.height - 2.0f * geometry.radius);
      return std::make_unique<btCapsuleShape>(geometry.radius, straight);
    }
    case ShapeKind::Box:
    default: {
      btVector3 half = toBullet(geometry.boxSize * 0.5f);
      auto box = std::make_unique<btBoxShape>(half);
      btScalar smallest = std::min({half.x(), half.y(), half.z()});
      box->setMargin(std::min(kBoxMargin, smallest * btScalar(0.25)));
      return box;
    }
  }
}

}  // namespace fb
