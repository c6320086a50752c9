#pragma once

#include <cstdint>

#include "platform/math/Math.h"

namespace fb {

// Static bodies never move by themselves and, like colliders without a body, never report
// contacts against other static things. Kinematic bodies are moved by code and push dynamic
// ones; dynamic bodies are moved by the simulation.
enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 1.0f;
  bool useGravity = true;
  // Rotation stays as set by code: contacts and impulses never turn the body.
  bool lockRotation = false;
  // Combined by product with the other side; level colliders count as 1, so this is the
  // friction the body has against the level.
  float friction = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  uint64_t userData = 0;
};

inline BodyDef defaultBodyDef() { return BodyDef{}; }

}  // namespace fb
