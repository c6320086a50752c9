/*
 * Finds the candidates closest to a mistyped name and words them as a question. hint() puts into
 * words what find() returns, and find() ranks the candidates by distance(), within a limit that
 * reach() takes from the typed length unless the caller gives one.
 */
#include "platform/text/NearestNames.h"

#include <algorithm>
#include <cctype>

namespace fb {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

size_t NearestNames::distance(std::string_view a, std::string_view b) {
  // Three rows of the table suffice for the swap of neighbours.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Making the first j letters of b out of nothing takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
      // The last two letters match crosswise, so one swap on top of the row two back will do. For
      // "ab" and "ba" the last cell drops from 2 to before[0] + 1 = 1.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Rotates the rows without copying: the finished row becomes previous, and the oldest is
    // overwritten next. That is why the result is read from previous, which also holds when a is
    // empty.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// 5 letters allow 1 slip, 6 allow 2, and 9 or more allow 3.
size_t NearestNames::reach(std::string_view typed) { return std::clamp<size_t>(typed.size() / 3, 1, 3); }

std::vector<std::string> NearestNames::find(std::string_view typed, const std::vector<std::string>& candidates,
                                            size_t most, size_t within) {
  std::vector<std::pair<size_t, size_t>> near;  // distance, index
  const size_t limit = within == kReachOfTyped ? reach(typed) : within;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // This test minds case while distance() does not, so a name that differs only in case stays
    // in, at distance 0.
    if (candidates[i] == typed) continue;
    const size_t d = distance(typed, candidates[i]);
    if (d <= limit) near.emplace_back(d, i);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  // Only the nearest: one slip away beats two, which would only blur the hint.
  for (size_t k = 0; k < near.size() && out.size() < most && near[k].first == near.front().first; ++k) {
    const std::string& name = candidates[near[k].second];
    // A name listed twice is offered once, and the repeat does not count towards `most`.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

std::string NearestNames::hint(std::string_view typed, const std::vector<std::string>& candidates, size_t most,
                               size_t within) {
  const std::vector<std::string> names = find(typed, candidates, most, within);
  if (names.empty()) return {};
  std::string text = "did you mean ";
  for (size_t i = 0; i < names.size(); ++i) {
    // Three names read "`a`, `b` or `c`".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += "`" + names[i] + "`";
  }
  return text + "?";
}

}  // namespace fb
