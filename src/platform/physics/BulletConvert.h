#pragma once
#include "platform/EngineInternal.h"

// Conversions between the engine's math types and Bullet's. Only the physics sources
// include this: the rest of the engine never sees a Bullet type.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "platform/math/Math.h"

namespace fb {

inline btVector3 toBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }

inline Vec3 fromBullet(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}

inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Code hands in rotations that drifted off unit length, or none at all; Bullet needs a unit
// quaternion, so anything that cannot be normalised becomes no rotation.
inline btQuaternion toBullet(Quat q) {
  float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!std::isfinite(lengthSquared) || lengthSquared < 1e-12f) {
    return btQuaternion(0, 0, 0, 1);
  }
  float inverseLength = 1.0f / std::sqrt(lengthSquared);
  return btQuaternion(q.x * inverseLength, q.y * inverseLength, q.z * inverseLength, q.w * inverseLength);
}

inline Quat fromBullet(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}

inline btTransform toBullet(Vec3 position, Quat rotation) {
  return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace fb
