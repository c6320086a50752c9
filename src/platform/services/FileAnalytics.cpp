/*
 * Writes analytics events as JSON lines to a file that is opened when first needed. Both event
 * methods build their text in the shared line_ buffer: startLine begins it, the method adds its
 * fields, and writeLine ends it and sends it out. A failed write closes the file, and the next
 * event tries to open it again. The event that met the failure is not retried.
 */
#include "platform/services/FileAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/services/Files.h"
#include "platform/services/JsonText.h"
#include "platform/services/Log.h"

namespace fb {

namespace {

constexpr const char* kFileName = "analytics.jsonl";

void appendUtcNow(std::string& out) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // Keeps only the part within the second: 1714555812345 ms leaves 345.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                              utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                              static_cast<int>(millis < 0 ? millis + 1000 : millis));
  out.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

FileAnalytics::FileAnalytics(std::string dataDir, Log& log)
    : path_((std::filesystem::path(std::move(dataDir)) / kFileName).string()), log_(log) {}

const std::string& FileAnalytics::path() const { return path_; }

void FileAnalytics::initialize() { ensureOpen(); }

void FileAnalytics::progressionEvent(ProgressionStatus status, std::string_view progression01,
                                     std::string_view progression02, std::optional<int> score) {
  startLine();
  line_ += ",\"status\":";
  JsonText::appendString(line_, progressionStatusName(status));
  line_ += ",\"progression01\":";
  JsonText::appendString(line_, progression01);
  line_ += ",\"progression02\":";
  JsonText::appendString(line_, progression02);
  line_ += ",\"score\":";
  if (score) {
    JsonText::appendInt(line_, *score);
  } else {
    JsonText::appendNull(line_);
  }
  writeLine();
}

void FileAnalytics::designEvent(std::string_view eventId, std::optional<double> value) {
  startLine();
  line_ += ",\"eventId\":";
  JsonText::appendString(line_, eventId);
  line_ += ",\"value\":";
  if (value) {
    JsonText::appendNumber(line_, *value);
  } else {
    JsonText::appendNull(line_);
  }
  writeLine();
}

// Leaves the object open after the time, so each field the callers add starts with a comma.
void FileAnalytics::startLine() {
  line_.clear();
  // A write that failed half-way may have left a broken line; do not glue onto it.
  if (brokenLine_) line_ += '\n';
  line_ += "{\"time\":\"";
  appendUtcNow(line_);
  line_ += '"';
}

void FileAnalytics::writeLine() {
  line_ += "}\n";
  // Events sent before initialize() are kept too: losing them would only hide a mistake.
  if (!ensureOpen()) return;
  // Flushing at once means that a full disk shows up on this event, and that a crash later does
  // not lose the line.
  if (file_.write(line_) && file_.flush()) {
    failing_ = false;
    brokenLine_ = false;
    return;
  }
  // The reason is read before close(), which may replace it with its own.
  reportFailure(file_.error());
  // Makes the next startLine put a newline first; the flag stays set until a whole line has been
  // written.
  brokenLine_ = true;
  // Reopened for the next event.
  file_.close();
}

bool FileAnalytics::ensureOpen() {
  if (file_.isOpen()) return true;
  std::string reason;
  file_ = Files::open(path_, FileMode::Append, &reason);
  if (file_.isOpen()) return true;
  reportFailure(reason);
  return false;
}

void FileAnalytics::reportFailure(const std::string& reason) {
  // Cleared only by a successful write, so a file that opens but still refuses writes is not
  // reported again for each event.
  if (failing_) return;
  failing_ = true;
  if (quiet_) return;
  log_.error("analytics: " + reason + "; events are not recorded until it works again");
}

}  // namespace fb
