#pragma once

namespace fb {

class SceneObject;
class Scene;

// Deep copy of a subtree into a scene (not yet live): every registered field is copied, and
// references that pointed inside the original point inside the copy.
SceneObject* copySubtree(const SceneObject& original, Scene& into, SceneObject* parent);

}  // namespace fb
