#pragma once

#include <cstdint>

namespace fb {

// Handles into a PhysicsWorld. A zero id is the absent one; the generation changes each
// time a slot is reused, so an id kept past its object's destruction is caught instead of
// reaching whatever took the slot.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
};

struct ShapeId {
  uint32_t index = 0;
  uint32_t generation = 0;
};

inline bool isNull(BodyId id) { return id.generation == 0; }
inline bool isNull(ShapeId id) { return id.generation == 0; }

inline bool operator==(BodyId a, BodyId b) { return a.index == b.index && a.generation == b.generation; }
inline bool operator!=(BodyId a, BodyId b) { return !(a == b); }
inline bool operator==(ShapeId a, ShapeId b) { return a.index == b.index && a.generation == b.generation; }
inline bool operator!=(ShapeId a, ShapeId b) { return !(a == b); }

}  // namespace fb
