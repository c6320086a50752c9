#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/object/Object.h"

namespace fb {

// The untyped part of a handle, which the loader and the template copier work through.
class RefBase {
 public:
  Object* object() const { return Object::resolve(index_, generation_); }
  void reset(Object* target) {
    index_ = target ? target->handleIndex() : 0;
    generation_ = target ? target->handleGeneration() : 0;
  }
  bool isEmpty() const { return index_ == 0; }

 protected:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A weak handle to a scene object or component: tests absent once the target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }  // NOLINT: handles are made from pointers as often as read
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return object() != nullptr; }
  bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool operator==(std::nullptr_t) const { return object() == nullptr; }
};

}  // namespace fb
