/*
 * Finds component types by name, and the fields and methods within a type, giving null on a miss.
 */
#include "platform/object/TypeRegistry.h"

namespace fb {

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
  // Fields are kept in the order they were described, so the first of two equal names wins.
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::findMethod(std::string_view methodName) const {
  auto it = methods.find(std::string(methodName));
  return it == methods.end() ? nullptr : &it->second;
}

const char* argumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "nothing";
    case ArgumentKind::Int:
      return "a whole number";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::String:
      return "a string";
    case ArgumentKind::Object:
      return "a scene object, {\"ref\": \"ID\"}";
  }
  return "nothing";
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Both maps point into objects owned by types_, which stay put as that vector grows. The name must
// already be set, since it becomes the key.
void TypeRegistry::index(const ComponentType& type, const void* key) {
  byName_[type.name] = &type;
  byCppType_[key] = &type;
}

}  // namespace fb
