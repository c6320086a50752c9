/*
 * Hands out and recycles the slots behind object handles. Construction takes the most recently
 * freed slot, or appends a new one when the free list is empty. Retiring clears the slot, moves
 * its generation on and pushes it onto the free list.
 */
#include "platform/object/Object.h"

#include <cassert>
#include <vector>

namespace fb {
namespace {

struct Slot {
  Object* target = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};

// Slot 0 is never handed out, so a zero handle is always the absent one.
struct HandleTable {
  std::vector<Slot> slots{Slot{}};
  uint32_t freeHead = 0;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

}  // namespace

Object::Object() {
  HandleTable& t = table();
  if (t.freeHead != 0) {
    slot_ = t.freeHead;
    t.freeHead = t.slots[slot_].nextFree;
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  Slot& s = t.slots[slot_];
  s.target = this;
  generation_ = s.generation;
}

Object::~Object() { retireHandle(); }

void Object::retireHandle() {
  // A zero slot means already retired, so the destructor does not free the slot a second time.
  if (slot_ == 0) return;
  HandleTable& t = table();
  Slot& s = t.slots[slot_];
  assert(s.target == this);
  s.target = nullptr;
  ++s.generation;
  // Skips 0 when the counter wraps.
  if (s.generation == 0) s.generation = 1;
  s.nextFree = t.freeHead;
  t.freeHead = slot_;
  slot_ = 0;
}

Object* Object::resolve(uint32_t index, uint32_t generation) {
  if (index == 0) return nullptr;
  HandleTable& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  // A handle taken at generation 1 fails here once its slot is at 2.
  return s.generation == generation ? s.target : nullptr;
}

}  // namespace fb
