#pragma once
#include <string>
#include <vector>

#include "platform/EngineInternal.h"

namespace fb {

// The build list file: an array of scene names, the first where the game starts.
class BuildList {
 public:
  // False with one line "FILE: place: what was expected" in error.
  static bool load(const std::string& fullPath, const std::string& displayPath, std::vector<std::string>& names,
                   std::string& error);
};

}  // namespace fb
