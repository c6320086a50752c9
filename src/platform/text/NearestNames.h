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
  // Up to `most` of the candidates within reach that are nearest (equally near), in their
  // order. What was typed itself is never offered.
  // `within` overrides the reach (a path's typo is measured by its file name's length).
  static std::vector<std::string> find(std::string_view typed, const std::vector<std::string>& candidates,
                                       size_t most = kMost, size_t within = kReachOfTyped);
  // "did you mean `speed`?", "did you mean `a` or `b`?", or "" when none is near.
  static std::string hint(std::string_view typed, const std::vector<std::string>& candidates, size_t most = kMost,
                          size_t within = kReachOfTyped);

  static constexpr size_t kMost = 3;
  static constexpr size_t kReachOfTyped = static_cast<size_t>(-1);
};

}  // namespace fb
