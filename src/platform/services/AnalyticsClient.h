#pragma once

#include <optional>
#include <string_view>

#include "platform/services/ProgressionStatus.h"

namespace fb {

// Where the game's progression events go. A client never reports failure to the game: the
// game goes on whatever happens to its analytics.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  // The game calls this whenever its game scene starts, so it may come many times.
  virtual void initialize() = 0;
  virtual void progressionEvent(ProgressionStatus status, std::string_view progression01,
                                std::string_view progression02, std::optional<int> score) = 0;
  // A design event: an id of a few parts joined by ':' (general to particular, as in
  // "Shop:Headwear:Crown") and an optional amount.
  virtual void designEvent(std::string_view eventId, std::optional<double> value) = 0;
};

}  // namespace fb
