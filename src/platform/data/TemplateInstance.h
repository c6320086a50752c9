#pragma once
#include <string>

#include "platform/EngineInternal.h"
#include "platform/data/ObjectIds.h"

namespace fb {

class DataHost;
class Scene;
class SceneObject;

// An object entry of a scene or template file that stands for a whole template file: the
// loader copies the template (every object, component and field, with references inside it
// pointing inside the copy) where the entry says, and the entry's overrides then change
// fields of objects inside the copy, found by the ids they have in the template's own file.
class TemplateInstance {
 public:
  // Copies the template at path (relative to the data folder) into scene, not yet live and
  // without a parent. False with what is wrong (the template's own line, or the cycle).
  bool copy(DataHost& engine, Scene& scene, const std::string& path, std::string& error);

  SceneObject* root() const { return root_; }
  const std::string& file() const { return file_; }
  // The copy of the object the template's file calls id (nested instances as "a/b"), or null.
  SceneObject* inner(const std::string& id) const;
  const ObjectIds& innerIds() const { return inner_; }

 private:
  SceneObject* root_ = nullptr;
  std::string file_;
  ObjectIds inner_;
};

}  // namespace fb
