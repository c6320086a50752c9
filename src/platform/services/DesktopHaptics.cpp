/*
 * Turns a haptic into a trace event and a log line, both carrying the name that nameOf finds in
 * the table, gets from the naming function, or makes from the number.
 */
#include "platform/services/DesktopHaptics.h"

#include <utility>

#include "platform/services/Log.h"
#include "platform/services/TraceWriter.h"

namespace fb {

DesktopHaptics::DesktopHaptics(TraceWriter& trace, Log& log, KindNames names)
    : trace_(trace), log_(log), names_(std::move(names)) {}

DesktopHaptics::DesktopHaptics(TraceWriter& trace, Log& log, KindNamer namer)
    : trace_(trace), log_(log), namer_(std::move(namer)) {}

void DesktopHaptics::play(int kind) {
  const std::string& name = nameOf(kind);
  trace_.event("haptic", {{"kind", name}});
  line_.assign("haptic ");
  line_ += name;
  log_.info(line_);
}

// The result refers to names_ or scratch_, so use it before the next call, which may rewrite
// scratch_.
const std::string& DesktopHaptics::nameOf(int kind) {
  if (kind >= 0 && static_cast<std::size_t>(kind) < names_.size() && !names_[kind].empty()) {
    return names_[kind];
  }
  scratch_.clear();
  if (namer_) scratch_ = namer_(kind);
  if (scratch_.empty()) scratch_ = std::to_string(kind);
  return scratch_;
}

}  // namespace fb
