#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "platform/object/ComponentType.h"
#include "platform/object/FieldType.h"
#include "platform/object/Routine.h"

namespace fb {

class SceneObject;

namespace detail {

template <class A>
struct MethodArgumentOf {
  static_assert(sizeof(A) == 0, "a method called from data takes an int, a float, a string or a scene object");
};
template <>
struct MethodArgumentOf<int> {
  static constexpr ArgumentKind kKind = ArgumentKind::Int;
  static int get(const MethodArgument& a) { return a.intValue; }
};
template <>
struct MethodArgumentOf<float> {
  static constexpr ArgumentKind kKind = ArgumentKind::Float;
  static float get(const MethodArgument& a) { return a.floatValue; }
};
template <>
struct MethodArgumentOf<std::string> {
  static constexpr ArgumentKind kKind = ArgumentKind::String;
  static const std::string& get(const MethodArgument& a) { return a.text; }
};
template <>
struct MethodArgumentOf<SceneObject*> {
  static constexpr ArgumentKind kKind = ArgumentKind::Object;
  // Deferred: the handle is read where SceneObject is complete.
  template <class Arg = MethodArgument>
  static SceneObject* get(const Arg& a) {
    return a.object.get();
  }
};
template <>
struct MethodArgumentOf<Ref<SceneObject>> {
  static constexpr ArgumentKind kKind = ArgumentKind::Object;
  static Ref<SceneObject> get(const MethodArgument& a) { return a.object; }
};

}  // namespace detail

// What a component type tells the engine about itself, from its own static describe():
//
//   void Box_Target::describe(fb::TypeBuilder<Box_Target>& type) {
//     type.name("Box_Target").field("fillAmount", &Box_Target::fillAmount).method("Win", &Box_Target::Win);
//   }
//
// Fields are what scene data may set and what copies of templates carry; methods and
// routines are what buttons, delayed calls and routine starts may name.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // The name scene data, buttons and messages know the type by.
  TypeBuilder& name(const char* typeName) {
    type_.name = typeName;
    return *this;
  }
  // A range bounds what scene data may give a number (counts, sizes, rates).
  template <class M, class Owner>
  TypeBuilder& field(const char* fieldName, M Owner::*member, FieldRange range = {}) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the type or one of its bases");
    type_.fields.push_back(FieldInfo{fieldName, &fieldTypeOf<M>(),
                                     [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); },
                                     range});
    return *this;
  }
  template <class Owner>
  TypeBuilder& method(const char* methodName, void (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the type or one of its bases");
    type_.methods[methodName] =
        MethodInfo{ArgumentKind::None, [fn](Component& c, const MethodArgument&) { (static_cast<T&>(c).*fn)(); }};
    return *this;
  }
  // A method with one argument: an int, a float, a string or a scene object.
  template <class Owner, class A>
  TypeBuilder& method(const char* methodName, void (Owner::*fn)(A)) {
    static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the type or one of its bases");
    using Arg = detail::MethodArgumentOf<std::remove_cvref_t<A>>;
    type_.methods[methodName] =
        MethodInfo{Arg::kKind, [fn](Component& c, const MethodArgument& a) { (static_cast<T&>(c).*fn)(Arg::get(a)); }};
    return *this;
  }
  // Checked when a file that holds the component is loaded (a scene, a template, a level),
  // and by the data check: fn returns what is wrong (empty when sound) and names the field.
  template <class Owner>
  TypeBuilder& loadCheck(std::string (Owner::*fn)(std::string& place) const) {
    static_assert(std::is_base_of_v<Owner, T>, "the check must belong to the type or one of its bases");
    type_.loadCheck = [fn](const Component& c, std::string& place) { return (static_cast<const T&>(c).*fn)(place); };
    return *this;
  }
  template <class Owner>
  TypeBuilder& routine(const char* routineName, Routine (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>, "the routine must belong to the type or one of its bases");
    type_.routines[routineName] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  // What the type is as a level piece (platform/object/PieceInfo.h); the typed readings of a
  // live one follow it.
  TypeBuilder& piece(PieceInfo info) {
    type_.piece = std::move(info);
    return *this;
  }
  template <class F>
  TypeBuilder& danger(F fn) {
    piece().danger = [fn](const Component& c) -> PieceDanger { return fn(static_cast<const T&>(c)); };
    return *this;
  }
  template <class F>
  TypeBuilder& carriesTo(F fn) {
    piece().carriesTo = [fn](const Component& c) -> const SceneObject* { return fn(static_cast<const T&>(c)); };
    return *this;
  }
  template <class F>
  TypeBuilder& patrolEnds(F fn) {
    piece().patrolEnds = [fn](const Component& c) -> std::pair<const SceneObject*, const SceneObject*> {
      return fn(static_cast<const T&>(c));
    };
    return *this;
  }
  template <class F>
  TypeBuilder& turningHub(F fn) {
    piece().turningHub = [fn](const Component& c) -> const SceneObject* { return fn(static_cast<const T&>(c)); };
    return *this;
  }

 private:
  PieceInfo& piece() {
    if (!type_.piece) type_.piece.emplace();
    return *type_.piece;
  }

  ComponentType& type_;
};

}  // namespace fb
