#pragma once
#include "platform/object/Ref.h"

namespace fb {

class SceneObject;

// A template to spawn copies of: the root of a loaded template file (kept inert, outside
// every scene) or any scene object.
struct Prefab {
  Ref<SceneObject> root;

  explicit operator bool() const { return static_cast<bool>(root); }
  bool operator==(const Prefab&) const = default;
};

}  // namespace fb
