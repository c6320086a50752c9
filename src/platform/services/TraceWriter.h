#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/TraceValue.h"

namespace fb {

class Log;

// Writes the trace: JSON Lines, one event a line, each beginning with "frame", "t" and "type"
// in that order, then the fields in the order given. Every line is flushed as soon as it is
// written, so a run that is killed keeps its trace up to the last event. With no file open
// the events go nowhere, which lets the game trace unconditionally.
class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // "-" is standard output. An existing file is replaced. On failure returns false, keeps
  // no file open and leaves the reason in error().
  bool open(const std::string& path);
  void close();
  // True while the events go somewhere: a file, a tap, or both.
  bool isOpen() const;
  // Hands every event line (without its line break) to the tap as well, for a host that
  // watches the game without a file, such as the browser page. Empty to remove it.
  using Tap = std::function<void(std::string_view line)>;
  void setTap(Tap tap);
  // True once a write has failed; the trace then stops so that it ends on a whole line, and
  // the run that asked for it ends with a failed status.
  bool failed() const;
  const std::string& error() const;

  // Where a failed write is reported (once). Without one it goes to stderr. Not owned.
  void setLog(Log* log);
  // Called after every successful open(), before any event is written to the new file.
  void setOpenListener(std::function<void()> listener);

  // The frame loop sets the clock at the start of every frame; events carry it.
  void setClock(long frame, double t);
  long frame() const;
  double time() const;

  void event(std::string_view type, std::initializer_list<TraceField> fields);

  // As event(), followed by a "settings" object of the given keys, written sorted by key
  // whatever the order given (the "end" event lists every stored key).
  void eventWithSettings(std::string_view type, std::initializer_list<TraceField> fields,
                         const std::vector<std::pair<std::string, int>>& settings);

 private:
  void beginLine(std::string_view type, std::initializer_list<TraceField> fields);
  void appendSettings(const std::vector<std::pair<std::string, int>>& settings);
  void appendValue(const TraceValue& value);
  void finishLine();
  void reportFailure();

  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool failed_ = false;
  std::string path_;
  std::string error_;
  Log* log_ = nullptr;
  Tap tap_;
  std::function<void()> openListener_;
  long frame_ = 0;
  double time_ = 0.0;
  // Reused for every line: once it has grown, tracing allocates nothing.
  std::string line_;
};

}  // namespace fb
