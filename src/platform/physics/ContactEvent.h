#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsIds.h"

namespace fb {

// Begin: the step a pair starts touching (or overlapping, for triggers). Stay: each later
// step while it lasts. End: the first step it no longer does.
enum class ContactPhase { Begin, Stay, End };

struct ContactEvent {
  ShapeId a;
  ShapeId b;
  uint64_t userA = 0;
  uint64_t userB = 0;
  ContactPhase phase = ContactPhase::Begin;
  // Either shape is a trigger: an overlap, not a collision.
  bool trigger = false;
  // Where the two touch, in world space, and the unit direction from a towards b. An End
  // repeats the last place the pair touched.
  Vec3 point{0.0f, 0.0f, 0.0f};
  Vec3 normal{0.0f, 0.0f, 0.0f};
};

}  // namespace fb
