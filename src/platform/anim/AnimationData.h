#pragma once
#include <string>

#include "platform/EngineInternal.h"

namespace fb {

struct AnimatorController;

// Reads a shared animation controller file:
//   {"parameters": [...], "states": [...], "transitions": [...], "defaultState": "..."}
// with the same fields as an Animator written inline in scene data. A key value may also be
// a single number, which stands for every component (an alpha, a uniform scale).
class AnimationData {
 public:
  // False with one line "FILE: place: what was expected" in error; out is then unusable.
  static bool load(const std::string& fullPath, const std::string& displayPath, AnimatorController& out,
                   std::string& error);
  static bool parseText(const std::string& text, const std::string& displayPath, AnimatorController& out,
                        std::string& error);

 private:
  static bool check(const std::string& displayPath, const AnimatorController& controller, std::string& error);
};

}  // namespace fb
