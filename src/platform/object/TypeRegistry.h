#pragma once
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object/ComponentType.h"
#include "platform/object/TypeBuilder.h"
#include "platform/object/TypeKey.h"

namespace fb {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A component type that tells the engine about itself.
template <class T>
concept DescribedComponent = requires(TypeBuilder<T>& type) {
  T::describe(type);
};

// Every component type the scene data may name. Each type is listed once, explicitly, and
// describes itself: add<T>() calls T::describe.
class TypeRegistry {
 public:
  template <DescribedComponent T>
  void add() {
    ComponentType& type = make<T>();
    TypeBuilder<T> builder(type);
    T::describe(builder);
    assert(!type.name.empty() && "describe() must give the type its name");
    index(type, typeKey<T>());
  }
  // A type described on the spot (tests and tools): its name here, the rest through the
  // builder returned.
  template <class T>
  TypeBuilder<T> add(const char* name) {
    ComponentType& type = make<T>();
    type.name = name;
    index(type, typeKey<T>());
    return TypeBuilder<T>(type);
  }

  const ComponentType* find(std::string_view name) const;
  template <class T>
  const ComponentType* typeOf() const {
    return findByKey(typeKey<T>());
  }
  const ComponentType* findByKey(const void* key) const {
    auto it = byCppType_.find(key);
    return it == byCppType_.end() ? nullptr : it->second;
  }
  const std::vector<std::unique_ptr<ComponentType>>& all() const { return types_; }

 private:
  template <class T>
  ComponentType& make() {
    auto type = std::make_unique<ComponentType>();
    type->create = [] { return std::make_unique<T>(); };
    type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    type->moments = momentsOf<T>();
    types_.push_back(std::move(type));
    return *types_.back();
  }
  void index(const ComponentType& type, const void* key);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, const ComponentType*, StringHash, std::equal_to<>> byName_;
  std::unordered_map<const void*, const ComponentType*> byCppType_;
};

}  // namespace fb
