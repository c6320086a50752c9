#include "platform/services/TraceAnalytics.h"

#include "platform/services/TraceWriter.h"

namespace fb {

TraceAnalytics::TraceAnalytics(TraceWriter& trace) : trace_(trace) {}

// The trace has nothing to set up, and a replay must not depend on how often this is called.
void TraceAnalytics::initialize() {}

void TraceAnalytics::progressionEvent(ProgressionStatus status, std::string_view progression01,
                                      std::string_view progression02, std::optional<int> score) {
  trace_.event("analytics", {{"status", progressionStatusName(status)},
                             {"progression01", progression01},
                             {"progression02", progression02},
                             {"score", score}});
}

void TraceAnalytics::designEvent(std::string_view eventId, std::optional<double> value) {
  trace_.event("design", {{"eventId", eventId}, {"value", value}});
}

}  // namespace fb
