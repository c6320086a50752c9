/*
 * Keeps a table of component types that can be looked up by name or by C++ type. add creates an
 * entry, puts it in both maps and returns a TypeBuilder, whose chained calls then fill in its
 * fields, methods and routines. The concrete type is known only inside these templates: what they
 * store are functions that take a Component or a void pointer and cast it back.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/FieldType.h"
#include "platform/loop/Routine.h"
#include "platform/object/Component.h"
#include "platform/object/TypeKey.h"

namespace fb {

// One registered component type: how to make one, its fields by name, and the steps and
// routines that scene data, buttons and delayed calls may name.
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  void* (*self)(Component*) = nullptr;  // the component's address as its own type
  uint32_t moments = 0;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, std::function<void(Component&)>> methods;
  std::unordered_map<std::string, std::function<Routine(Component&)>> routines;

  const FieldInfo* findField(std::string_view fieldName) const;
};

struct StringHash {
  using is_transparent = void;
  // Together with is_transparent and std::equal_to<>, this lets byName_ be searched with a
  // string_view without building a std::string first.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  TypeBuilder& field(const char* name, M T::*member, FieldRange range = {}) {
    // The getter casts its void pointer straight to T, so it must be given the address that
    // ComponentType::self returns.
    type_.fields.push_back(FieldInfo{
        name, &fieldTypeOf<M>(), [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }, range});
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)()) {
    // The cast is unchecked, so the component passed in must be a T. Registering a name again
    // replaces the earlier function, while field appends.
    type_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  TypeBuilder& routine(const char* name, Routine (T::*fn)()) {
    type_.routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  ComponentType& type_;
};

// Every component type the scene data may name. Types register once, explicitly, from
// each layer's registration function.
class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->create = [] { return std::make_unique<T>(); };
    // The cast shifts the address when Component is not at the start of T, as can happen with
    // several bases.
    type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    type->moments = momentsOf<T>();
    ComponentType& ref = *type;
    byName_[name] = type.get();
    byCppType_[typeKey<T>()] = type.get();
    types_.push_back(std::move(type));
    return TypeBuilder<T>(ref);
  }

  const ComponentType* find(std::string_view name) const;
  template <class T>
  const ComponentType* typeOf() const {
    auto it = byCppType_.find(typeKey<T>());
    return it == byCppType_.end() ? nullptr : it->second;
  }
  const ComponentType* findByKey(const void* key) const {
    auto it = byCppType_.find(key);
    return it == byCppType_.end() ? nullptr : it->second;
  }
  const std::vector<std::unique_ptr<ComponentType>>& all() const { return types_; }

 private:
  // Owns the entries. Growth moves only the pointers, so the maps and a TypeBuilder still in use
  // keep valid addresses.
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, const ComponentType*, StringHash, std::equal_to<>> byName_;
  std::unordered_map<const void*, const ComponentType*> byCppType_;
};

}  // namespace fb
