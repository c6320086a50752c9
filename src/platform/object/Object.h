#pragma once
#include <cstdint>

namespace fb {

// Base of everything game code may hold a handle to. Each live object owns one slot of a
// process-wide table; the slot's generation moves on when the object dies, so a handle kept
// past that point resolves to nothing instead of freed memory.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t handleIndex() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }

  static Object* resolve(uint32_t index, uint32_t generation);

 protected:
  // Makes every handle to this object test absent now, while the memory stays valid until
  // the owner frees it: a destroy in the middle of a walk must not free what the walk holds.
  void retireHandle();

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace fb
