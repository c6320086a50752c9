/*
 * Forwards each analytics call, arguments unchanged, to the clients it owns, one after another;
 * with no client added, a call does nothing.
 */
#include "platform/services/AnalyticsFanout.h"

#include <utility>

namespace fb {

void AnalyticsFanout::add(std::unique_ptr<AnalyticsClient> client) {
  // A null client is dropped here, which lets the loops below call through each pointer without a
  // check.
  if (client) clients_.push_back(std::move(client));
}

std::size_t AnalyticsFanout::size() const { return clients_.size(); }

void AnalyticsFanout::initialize() {
  for (const auto& client : clients_) client->initialize();
}

void AnalyticsFanout::progressionEvent(ProgressionStatus status, std::string_view progression01,
                                       std::string_view progression02, std::optional<int> score) {
  for (const auto& client : clients_) client->progressionEvent(status, progression01, progression02, score);
}

void AnalyticsFanout::designEvent(std::string_view eventId, std::optional<double> value) {
  for (const auto& client : clients_) client->designEvent(eventId, value);
}

}  // namespace fb
