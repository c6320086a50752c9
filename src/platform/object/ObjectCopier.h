#pragma once
#include <unordered_map>

#include "platform/EngineInternal.h"

namespace fb {

class Object;
class SceneObject;
class Scene;

// Each object and component of a copied subtree to its copy.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// Deep copy of a subtree into a scene (not yet live): every registered field is copied, and
// references that pointed inside the original point inside the copy. With remap, it is
// handed back filled.
SceneObject* copySubtree(const SceneObject& original, Scene& into, SceneObject* parent, ObjectRemap* remap = nullptr);

}  // namespace fb
