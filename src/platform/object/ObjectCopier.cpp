/*
 * Copies a subtree in two passes. The first builds the objects and registered components, noting
 * each original and its copy in the remap; the second copies the field values. The order matters
 * because a field may refer to something later in the tree, which can be redirected only once the
 * remap holds it.
 */
#include "platform/object/ObjectCopier.h"

#include <string>
#include <unordered_map>

#include "platform/object/MethodArgument.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeRegistry.h"

namespace fb {
namespace {

using Remap = ObjectRemap;

void copyValue(const FieldType& type, void* dst, void* src, const Remap& remap);

// A target in the remap is replaced by its copy; one outside the subtree stays shared with the
// original.
void copyRef(void* dst, void* src, const Remap& remap) {
  auto* from = static_cast<RefBase*>(src);
  auto* to = static_cast<RefBase*>(dst);
  Object* target = from->object();
  auto it = remap.find(target);
  to->reset(it != remap.end() ? it->second : target);
}

void copyValue(const FieldType& type, void* dst, void* src, const Remap& remap) {
  switch (type.kind) {
    case FieldKind::Bool:
      *static_cast<bool*>(dst) = *static_cast<bool*>(src);
      break;
    case FieldKind::Int:
    // Registration insists that an enum is the size of an int, so both copy the same way.
    case FieldKind::Enum:
      *static_cast<int*>(dst) = *static_cast<int*>(src);
      break;
    case FieldKind::Float:
      *static_cast<float*>(dst) = *static_cast<float*>(src);
      break;
    case FieldKind::Double:
      *static_cast<double*>(dst) = *static_cast<double*>(src);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(dst) = *static_cast<std::string*>(src);
      break;
    case FieldKind::Vector2:
      *static_cast<Vec2*>(dst) = *static_cast<Vec2*>(src);
      break;
    case FieldKind::Vector3:
      *static_cast<Vec3*>(dst) = *static_cast<Vec3*>(src);
      break;
    case FieldKind::Colour:
      *static_cast<Color*>(dst) = *static_cast<Color*>(src);
      break;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      copyRef(dst, src, remap);
      break;
    case FieldKind::Prefab:
      copyRef(&static_cast<Prefab*>(dst)->root, &static_cast<Prefab*>(src)->root, remap);
      break;
    case FieldKind::List: {
      const size_t n = type.list.size(src);
      // Sized first, so that every element has a place to be copied into. A list that starts with
      // 5 elements and copies one of 3 ends with 3.
      type.list.resize(dst, n);
      for (size_t i = 0; i < n; ++i) copyValue(*type.element, type.list.at(dst, i), type.list.at(src, i), remap);
      break;
    }
    case FieldKind::Argument: {
      auto& to = *static_cast<MethodArgument*>(dst);
      const auto& from = *static_cast<const MethodArgument*>(src);
      // Plain assignment brings over the kind, numbers and text, but leaves the object reference
      // on the original's target, so copyRef() then sets it again through the remap.
      to = from;
      copyRef(&to.object, const_cast<Ref<SceneObject>*>(&from.object), remap);
      break;
    }
    case FieldKind::Struct:
      // Goes down into nested structs and lists, so references deep inside them are redirected
      // too.
      for (const FieldInfo& f : *type.fields) copyValue(*f.type, f.address(dst), f.address(src), remap);
      break;
  }
}

// Components made here keep the field values they were created with until copySubtree() fills them
// in. The pairs list remembers which original each one is filled from.
SceneObject* copyObjects(const SceneObject& src, Scene& into, SceneObject* parent, Remap& remap,
                         std::vector<std::pair<const Component*, Component*>>& pairs) {
  SceneObject& copy = into.createObject(src.name(), parent);
  copy.setTag(src.tag());
  copy.setActive(src.activeSelf());
  copy.setLocalPosition(src.localPosition());
  copy.setLocalRotation(src.localRotation());
  copy.setLocalScale(src.localScale());
  remap[&src] = &copy;
  for (const auto& c : src.components()) {
    const ComponentType* type = c->type();
    if (!type) continue;  // made in code and never registered: nothing to copy it by
    Component* made = copy.addComponent(type->create(), type);
    made->setEnabled(c->enabled());
    remap[c.get()] = made;
    pairs.emplace_back(c.get(), made);
  }
  for (SceneObject* child : src.children()) copyObjects(*child, into, &copy, remap, pairs);
  return &copy;
}

}  // namespace

SceneObject* copySubtree(const SceneObject& original, Scene& into, SceneObject* parent, ObjectRemap* remapOut) {
  Remap local;
  // Entries already in a caller's map take part in redirecting references as well.
  Remap& remap = remapOut ? *remapOut : local;
  std::vector<std::pair<const Component*, Component*>> pairs;
  SceneObject* root = copyObjects(original, into, parent, remap, pairs);
  for (auto& [from, to] : pairs) {
    const ComponentType& type = *from->type();
    // Field addresses are worked out from the component's own type, which may not start at its
    // Component base, so both pointers are converted first. The const_cast only suits the
    // signature: the original is read, not changed.
    void* src = type.self(const_cast<Component*>(from));
    void* dst = type.self(to);
    for (const FieldInfo& f : type.fields) copyValue(*f.type, f.address(dst), f.address(src), remap);
  }
  return root;
}

}  // namespace fb
