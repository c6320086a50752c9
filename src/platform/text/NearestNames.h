#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineInternal.h"

namespace fb {

// The names a mistyped one was most likely meant as, for the hint a data error ends with:
// a field, a component type, an object id or a file name one or two keys away.
class NearestNames {
 public:
  // The edit distance, letters compared without case: insertions, deletions, changes and
  // swaps of two neighbours each cost 1.
  static size_t distance(std::string_view a, std::string_view b);
  // How far a candidate may be from what was typed and still be offered: a third of the
  // typed name, at least 1 and at most 3 (a short id has few neighbours that mean anything).
  static size_t reach(std::string_view typed);
  // Up to `most` candidates within reach, nearest first; candidates equally near keep their
  // order. What was typed itself is never offered.
  static std::vector<std::string> find(std::string_view typed, const std::vector<std::string>& candidates,
                                       size_t most = kMost);
  // "did you mean `speed`?", "did you mean `a` or `b`?", or "" when none is near.
  static std::string hint(std::string_view typed, const std::vector<std::string>& candidates, size_t most = kMost);

  static constexpr size_t kMost = 3;
};

}  // namespace fb
