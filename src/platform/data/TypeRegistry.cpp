/*
 * Exact-name lookups for a component type's fields and for registered types, giving null when
 * nothing matches.
 */
#include "platform/data/TypeRegistry.h"

namespace fb {

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace fb
