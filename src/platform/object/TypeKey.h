/*
 * Gives each C++ type a runtime key and works out at compile time which update callbacks it
 * overrides.
 */
#pragma once
#include <type_traits>

#include "platform/object/Component.h"

namespace fb {

// A unique address per C++ type, without RTTI names.
template <class T>
const void* typeKey() {
  static const char key = 0;
  return &key;
}

// An inherited callback's member pointer keeps Component as its class; an override in T or a base
// between them changes that type and sets the bit.
template <class T>
constexpr uint32_t momentsOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) m |= kMomentUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) m |= kMomentLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>) m |= kMomentFixedUpdate;
  return m;
}

}  // namespace fb
