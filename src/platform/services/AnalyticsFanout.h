#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/services/AnalyticsClient.h"

namespace fb {

// One client that hands every call to several others, in the order they were added (the
// desktop sends each event both to the trace and to the event log file).
class AnalyticsFanout final : public AnalyticsClient {
 public:
  void add(std::unique_ptr<AnalyticsClient> client);
  std::size_t size() const;

  void initialize() override;
  void progressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                        std::optional<int> score) override;
  void designEvent(std::string_view eventId, std::optional<double> value) override;

 private:
  std::vector<std::unique_ptr<AnalyticsClient>> clients_;
};

}  // namespace fb
