#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {

class Component;
class SceneObject;
struct MethodArgument;

// What a registered field holds. The scene loader, the template copier and the debug tools
// all walk fields through these descriptions, so a new field type is taught here once.
enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Colour,
  Enum,
  ObjectRef,
  ComponentRef,
  Prefab,
  List,
  Struct,
  Argument,  // a MethodArgument: a number, a string or a scene object, as given
};

struct FieldInfo;

struct ListOps {
  size_t (*size)(const void* list);
  void (*resize)(void* list, size_t n);
  void* (*at)(void* list, size_t i);
};

struct FieldType {
  FieldKind kind;
  const char* typeName = "";
  // Enum: member names by value.
  std::vector<std::string> enumNames;
  // ComponentRef: the referenced type's name and a check that a component is of it.
  bool (*isTarget)(const Component*) = nullptr;
  // List: element type and container operations.
  const FieldType* element = nullptr;
  ListOps list{};
  // Struct: its fields, accessed from the struct's address.
  std::vector<FieldInfo>* fields = nullptr;
};

// The values a number field accepts. Counts, sizes, rates and lengths set by data carry one,
// so that a well-formed but hostile value (a burst of two billion particles) is refused at
// load rather than met at run time.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool contains(double value) const { return value >= min && value <= max; }
  bool bounded() const {
    return min != -std::numeric_limits<double>::infinity() || max != std::numeric_limits<double>::infinity();
  }
};

// Any number a float holds: for four numbers that are not a colour (whose channels are
// otherwise held to 0..1), such as a border in pixels or a key's position.
inline constexpr FieldRange kAnyNumbers{-3.4028234663852886e38, 3.4028234663852886e38};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(void*)> address;  // from the owner's address (already cast to its type)
  FieldRange range{};
};

// Enums name their members for scene data through a free function found by lookup:
//   inline std::span<const char* const> enumNames(GameState) { ... }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { enumNames(e) } -> std::convertible_to<std::span<const char* const>>;
};

// Plain structs used as field values register their fields with a static reflect().
template <class S>
class StructBuilder;
template <class S>
concept ReflectedStruct = requires(StructBuilder<S>& b) {
  S::reflect(b);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

template <class M>
const FieldType& fieldTypeOf();

template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(std::vector<FieldInfo>& out) : out_(out) {}
  template <class M>
  StructBuilder& field(const char* name, M S::*member, FieldRange range = {}) {
    out_.push_back(FieldInfo{name, &fieldTypeOf<M>(),
                             [member](void* self) -> void* { return &(static_cast<S*>(self)->*member); }, range});
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

template <class M>
const FieldType& fieldTypeOf() {
  static const FieldType type = [] {
    FieldType t{};
    if constexpr (std::is_same_v<M, bool>) {
      t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int>) {
      t.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<M, float>) {
      t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, double>) {
      t.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<M, std::string>) {
      t.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<M, Vec2>) {
      t.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<M, Vec3>) {
      t.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<M, Color>) {
      t.kind = FieldKind::Colour;
    } else if constexpr (std::is_same_v<M, MethodArgument>) {
      t.kind = FieldKind::Argument;
    } else if constexpr (std::is_same_v<M, Prefab>) {
      t.kind = FieldKind::Prefab;
    } else if constexpr (NamedEnum<M>) {
      static_assert(sizeof(M) == sizeof(int), "enum fields are stored as int");
      t.kind = FieldKind::Enum;
      for (const char* n : enumNames(M{})) t.enumNames.emplace_back(n);
    } else if constexpr (IsRef<M>::value) {
      using Target = typename IsRef<M>::Target;
      if constexpr (std::is_same_v<Target, SceneObject>) {
        t.kind = FieldKind::ObjectRef;
      } else {
        t.kind = FieldKind::ComponentRef;
        t.isTarget = [](const Component* c) { return dynamic_cast<const Target*>(c) != nullptr; };
      }
    } else if constexpr (IsVector<M>::value) {
      using E = typename IsVector<M>::Element;
      t.kind = FieldKind::List;
      t.element = &fieldTypeOf<E>();
      t.list.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
      t.list.resize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
      t.list.at = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    } else if constexpr (ReflectedStruct<M>) {
      t.kind = FieldKind::Struct;
      static std::vector<FieldInfo> fields;
      StructBuilder<M> b(fields);
      M::reflect(b);
      t.fields = &fields;
    } else {
      static_assert(sizeof(M) == 0, "this field type cannot be registered");
    }
    return t;
  }();
  return type;
}

}  // namespace fb
