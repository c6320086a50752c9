#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/DataError.h"

namespace fb {

enum class LogLevel { Info, Error };

// The debug log and the error log. Each text is one line. A sink (the frame loop uses one to
// put log lines into the trace) sees every line; echo sends them to stdout (info) and stderr
// (error) as well, which is what a player running from a terminal expects.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void info(std::string_view text);
  void error(std::string_view text);
  // A fault in data met at run time, in the engine's one shape for it.
  void error(const DataError& fault);
  // The same fault met again and again (a save file that cannot be written at every scene
  // load) is one line per run: later identical texts are dropped.
  void errorOnce(std::string_view text);
  void write(LogLevel level, std::string_view text);

  // An empty function removes the sink.
  void setSink(Sink sink);
  void setEcho(bool echo);
  bool echo() const;

 private:
  void echoLine(LogLevel level, std::string_view text) const;

  Sink sink_;
  bool echo_ = true;
  // A sink that itself logs (say, a trace writer reporting a failed write) must not loop.
  bool inSink_ = false;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace fb
