#pragma once

#include <string>

#include "platform/services/AnalyticsClient.h"
#include "platform/services/FileHandle.h"

namespace fb {

class Log;

// The desktop's real analytics: an event log "analytics.jsonl" in the data folder, one JSON
// line per event, appended across runs and flushed line by line:
//   {"time":"2024-05-01T09:30:12.345Z","status":"Complete","progression01":"0.1.0",
//    "progression02":"3","score":12}
// and a design event as
//   {"time":"2024-05-01T09:31:40.002Z","eventId":"Shop:Headwear:Crown","value":1400}
// "time" is the wall clock in UTC; "score" and "value" are null when the event has none.
class FileAnalytics final : public AnalyticsClient {
 public:
  // The log must outlive the client.
  FileAnalytics(std::string dataDir, Log& log);

  void initialize() override;
  void progressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                        std::optional<int> score) override;
  void designEvent(std::string_view eventId, std::optional<double> value) override;

  const std::string& path() const;
  // The data folder's fault has been said already (the settings store says it first): a
  // failure to write here is the same one, and stays off the error log.
  void keepFolderFaultQuiet() { quiet_ = true; }

 private:
  void startLine();
  void writeLine();
  bool ensureOpen();
  void reportFailure(const std::string& reason);

  std::string path_;
  Log& log_;
  FileHandle file_;
  // One error line per outage, not one per event.
  bool failing_ = false;
  bool brokenLine_ = false;
  bool quiet_ = false;
  std::string line_;
};

}  // namespace fb
