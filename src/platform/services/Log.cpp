#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace fb {

void Log::info(std::string_view text) { write(LogLevel::Info, text); }

void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::error(const DataError& fault) { write(LogLevel::Error, fault.text()); }

void Log::errorOnce(std::string_view text) {
  if (reported_.find(text) != reported_.end()) return;
  reported_.emplace(text);
  write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
  if (echo_) echoLine(level, text);
  if (sink_ && !inSink_) {
    struct Reentry {
      bool& flag;
      ~Reentry() { flag = false; }
    } reentry{inSink_};
    inSink_ = true;
    sink_(level, text);
  }
}

void Log::setSink(Sink sink) { sink_ = std::move(sink); }

void Log::setEcho(bool echo) { echo_ = echo; }

bool Log::echo() const { return echo_; }

void Log::echoLine(LogLevel level, std::string_view text) const {
  std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
  // A value with a newline in it must not split the line that tells of it.
  std::string escaped;
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (!plain) {
    escaped = DataError::printable(text);
    text = escaped;
  }
  // Flushed per line: a killed run keeps its log, and stdout and stderr stay in order when
  // both go to one file.
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace fb
