#pragma once

#include "platform/services/AnalyticsClient.h"

namespace fb {

// Analytics in the browser: each progression event goes to the console, one line, and onto
// the page's list (window.frostbeam.analytics) for a host page or a test to read; design
// events (purchases, settings) likewise.
class BrowserAnalytics final : public AnalyticsClient {
 public:
  void initialize() override;
  void progressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                        std::optional<int> score) override;
  void designEvent(std::string_view eventId, std::optional<double> value) override;
};

}  // namespace fb
