#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object/FieldType.h"
#include "platform/object/MethodArgument.h"
#include "platform/object/PieceInfo.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {

class Component;
class SceneObject;

// A method of a component that scene data, buttons and delayed calls may name.
struct MethodInfo {
  ArgumentKind takes = ArgumentKind::None;
  std::function<void(Component&, const MethodArgument&)> call;

  void operator()(Component& c) const { call(c, MethodArgument{}); }
  void operator()(Component& c, const MethodArgument& argument) const { call(c, argument); }
  // Whether a value of this kind can be passed (a whole number serves a float too).
  bool accepts(ArgumentKind given) const {
    return given == takes || (takes == ArgumentKind::Float && given == ArgumentKind::Int);
  }
};

// One registered component type: how to make one, its fields by name, and the methods and
// routines that scene data, buttons and delayed calls may name.
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  void* (*self)(Component*) = nullptr;  // the component's address as its own type
  uint32_t moments = 0;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, MethodInfo> methods;
  std::unordered_map<std::string, std::function<Routine(Component&)>> routines;
  // What the loader asks of a component once its file has set every field: a mistake that
  // would otherwise show only when the game reaches it (a button's action, a controller
  // file). Empty when it is sound; else what is wrong, with place set to the field.
  std::function<std::string(const Component&, std::string& place)> loadCheck;
  std::optional<PieceInfo> piece;  // what it is as a level piece, for the tools that read levels

  const FieldInfo* findField(std::string_view fieldName) const;
  const MethodInfo* findMethod(std::string_view methodName) const;
};

}  // namespace fb
