#pragma once
#include <cstdint>
#include <string>

#include "platform/object/Ref.h"

namespace fb {

class SceneObject;

// What a method that scene data may call takes: nothing, or one value of these kinds.
enum class ArgumentKind : uint8_t { None, Int, Float, String, Object };

// The value a button action (or any other caller from data) passes to a method. A whole
// number fills both intValue and floatValue, so it serves a method that takes a float too.
struct MethodArgument {
  ArgumentKind kind = ArgumentKind::None;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string text;
  Ref<SceneObject> object;
};

// What a kind of argument is called in messages about scene data.
const char* argumentKindName(ArgumentKind kind);

}  // namespace fb
