#pragma once
// Every line a log writes, in order and with its level, and a quiet terminal while tests run.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/Log.h"

namespace testsupport {

class LogRecorder {
 public:
  LogRecorder() = default;
  explicit LogRecorder(fb::Log& log) { attach(log); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // Takes the log's one sink (an engine's trace sink among them) and turns its echo off.
  void attach(fb::Log& log) {
    log.setEcho(false);
    log.setSink([this](fb::LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
  }

  std::vector<std::string> texts() const {
    return select([](fb::LogLevel) { return true; });
  }
  std::vector<std::string> infos() const {
    return select([](fb::LogLevel l) { return l == fb::LogLevel::Info; });
  }
  std::vector<std::string> errors() const {
    return select([](fb::LogLevel l) { return l == fb::LogLevel::Error; });
  }
  // How many lines of either level read exactly so.
  int count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == text; }));
  }
  void clear() { lines.clear(); }

  std::vector<std::pair<fb::LogLevel, std::string>> lines;

 private:
  template <class Keep>
  std::vector<std::string> select(Keep keep) const {
    std::vector<std::string> out;
    for (const auto& [level, text] : lines)
      if (keep(level)) out.push_back(text);
    return out;
  }
};

struct OwnedLog {
  fb::Log log;
};

// A log of its own with a recorder on it, for the services that take a log rather than an
// engine. The log is a base so that it is made before the recorder attaches to it.
struct RecordedLog : OwnedLog, LogRecorder {
  RecordedLog() : LogRecorder(log) {}
};

}  // namespace testsupport
