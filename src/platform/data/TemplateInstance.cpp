/*
 * Copies a template's object tree into a scene and translates the template's id table to the
 * copies, so that objects in the copy can be found by their file ids.
 */
#include "platform/data/TemplateInstance.h"

#include "platform/data/DataHost.h"
#include "platform/input/Input.h"
#include "platform/object/ObjectCopier.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeRegistry.h"

namespace fb {

bool TemplateInstance::copy(DataHost& engine, Scene& scene, const std::string& path, std::string& error) {
  const ObjectIds* ids = nullptr;
  const Prefab prefab = engine.loadTemplateFile(path, ids, error);
  if (!prefab) return false;
  file_ = "data/" + path;
  ObjectRemap remap;
  root_ = copySubtree(*prefab.root, scene, nullptr, &remap);
  inner_.reserve(ids->size());
  // An original that copySubtree did not enter in remap gets no entry here, so inner returns null
  // for its id.
  for (const auto& [id, original] : *ids) {
    auto it = remap.find(original);
    if (it != remap.end()) inner_.emplace(id, static_cast<SceneObject*>(it->second));
  }
  return true;
}

SceneObject* TemplateInstance::inner(const std::string& id) const {
  auto it = inner_.find(id);
  return it == inner_.end() ? nullptr : it->second;
}

}  // namespace fb
