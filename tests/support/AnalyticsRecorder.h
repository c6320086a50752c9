/*
 * Stands in for the engine's analytics client and keeps what the game reports in plain lists that
 * tests can inspect. attach() hands the engine a small client that writes each call straight into
 * the recorder, in order of arrival.
 */
#pragma once
// What the game sends its analytics: initialisations, progression and design events.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/services/AnalyticsClient.h"

namespace testsupport {

struct ProgressionEvent {
  fb::ProgressionStatus status;
  std::string progression01;
  std::string progression02;
  // Empty when the event was sent without a score, which differs from a score of 0.
  std::optional<int> score;
};

struct DesignEvent {
  std::string eventId;
  std::optional<double> value;
};

class AnalyticsRecorder {
 public:
  AnalyticsRecorder() = default;
  // An attached client refers to this very object, so a copy would receive nothing.
  AnalyticsRecorder(const AnalyticsRecorder&) = delete;
  AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

  // Replaces the engine's analytics client; the recorder must outlive the engine's use of it.
  void attach(fb::Engine& engine) { engine.setAnalytics(std::make_unique<Client>(*this)); }

  // Returns copies in arrival order, unaffected by later events.
  std::vector<ProgressionEvent> of(fb::ProgressionStatus status) const {
    std::vector<ProgressionEvent> out;
    for (const ProgressionEvent& ev : events)
      if (ev.status == status) out.push_back(ev);
    return out;
  }

  int initialized = 0;
  std::vector<ProgressionEvent> events;
  std::vector<DesignEvent> designs;

 private:
  class Client final : public fb::AnalyticsClient {
   public:
    explicit Client(AnalyticsRecorder& to) : to_(to) {}
    void initialize() override { ++to_.initialized; }
    void progressionEvent(fb::ProgressionStatus status, std::string_view p1, std::string_view p2,
                          std::optional<int> score) override {
      // The views may point at text that ends with the call, so they are copied into strings.
      to_.events.push_back(ProgressionEvent{status, std::string(p1), std::string(p2), score});
    }
    void designEvent(std::string_view eventId, std::optional<double> value) override {
      to_.designs.push_back(DesignEvent{std::string(eventId), value});
    }

   private:
    AnalyticsRecorder& to_;
  };
};

}  // namespace testsupport
