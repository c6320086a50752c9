#pragma once

#include "platform/services/AnalyticsClient.h"

namespace fb {

class TraceWriter;

// Analytics into the trace: each progression event becomes an "analytics" event with its
// status (member name), progression01, progression02 and score (null when absent); each
// design event a "design" event with its event id and value (null when absent).
class TraceAnalytics final : public AnalyticsClient {
 public:
  // The trace writer must outlive the client.
  explicit TraceAnalytics(TraceWriter& trace);

  void initialize() override;
  void progressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                        std::optional<int> score) override;
  void designEvent(std::string_view eventId, std::optional<double> value) override;

 private:
  TraceWriter& trace_;
};

}  // namespace fb
