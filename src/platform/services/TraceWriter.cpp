/*
 * Builds each trace event as one JSON object in a reused string and hands it to a tap, a file or
 * both. The two event methods open the object with beginLine(), which leaves off the closing brace
 * so that more members can follow, and finishLine() closes and delivers it. Frame and time come
 * from the last setClock(), so the clock must be set before the events it is to date. The first
 * failed write sets a flag that turns later events away until the next open().
 */
#include "platform/services/TraceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/services/DataError.h"
#include "platform/services/JsonText.h"
#include "platform/services/Log.h"

namespace fb {

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path) {
  // Gives up the current file before taking a new one; resetting failed_ below lets events flow
  // again after an earlier write error.
  close();
  error_.clear();
  failed_ = false;
  if (path == "-") {
    file_ = stdout;
    // Standard output belongs to the process, so close() must flush it but not fclose() it.
    ownsFile_ = false;
  } else {
    file_ = std::fopen(path.c_str(), "wb");
    ownsFile_ = true;
    if (file_ == nullptr) {
      error_ = "cannot open trace file '" + path + "': " + std::strerror(errno);
      ownsFile_ = false;
      return false;
    }
  }
  path_ = path;
  line_.reserve(256);
  // The file is already in place and the failure flag cleared, so events the listener writes
  // itself come first in the new file.
  if (openListener_) openListener_();
  return true;
}

void TraceWriter::close() {
  if (file_ == nullptr) return;
  if (ownsFile_) {
    std::fclose(file_);
  } else {
    std::fflush(file_);
  }
  file_ = nullptr;
  ownsFile_ = false;
}

bool TraceWriter::isOpen() const { return file_ != nullptr || static_cast<bool>(tap_); }

void TraceWriter::setTap(Tap tap) {
  tap_ = std::move(tap);
  line_.reserve(256);
}

bool TraceWriter::failed() const { return failed_; }

const std::string& TraceWriter::error() const { return error_; }

void TraceWriter::setLog(Log* log) { log_ = log; }

void TraceWriter::setOpenListener(std::function<void()> listener) { openListener_ = std::move(listener); }

void TraceWriter::setClock(long frame, double t) {
  frame_ = frame;
  time_ = t;
}

long TraceWriter::frame() const { return frame_; }

double TraceWriter::time() const { return time_; }

void TraceWriter::event(std::string_view type, std::initializer_list<TraceField> fields) {
  // The flag is tested before the line is built, so once the file has failed the tap gets no more
  // events either.
  if (!isOpen() || failed_) return;
  beginLine(type, fields);
  finishLine();
}

void TraceWriter::eventWithSettings(std::string_view type, std::initializer_list<TraceField> fields,
                                    const std::vector<std::pair<std::string, int>>& settings) {
  if (!isOpen() || failed_) return;
  beginLine(type, fields);
  appendSettings(settings);
  finishLine();
}

void TraceWriter::beginLine(std::string_view type, std::initializer_list<TraceField> fields) {
  // Emptied but not released, so the capacity gained by longer lines serves the next ones.
  line_.clear();
  line_ += "{\"frame\":";
  JsonText::appendInt(line_, frame_);
  line_ += ",\"t\":";
  JsonText::appendNumber(line_, time_);
  line_ += ",\"type\":";
  JsonText::appendString(line_, type);
  for (const TraceField& field : fields) {
    line_ += ',';
    JsonText::appendString(line_, field.key != nullptr ? field.key : "");
    line_ += ':';
    appendValue(field.value);
  }
}

void TraceWriter::appendSettings(const std::vector<std::pair<std::string, int>>& settings) {
  const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
  const std::vector<std::pair<std::string, int>>* sorted = &settings;
  std::vector<std::pair<std::string, int>> copy;
  // Settings already in key order are written straight from the caller's vector; a copy is made
  // only when they have to be sorted.
  if (!std::is_sorted(settings.begin(), settings.end(), byKey)) {
    copy = settings;
    // Stable, so entries with equal keys stay in the order given.
    std::stable_sort(copy.begin(), copy.end(), byKey);
    sorted = &copy;
  }
  line_ += ",\"settings\":{";
  bool first = true;
  for (const auto& [key, value] : *sorted) {
    if (!first) line_ += ',';
    first = false;
    JsonText::appendString(line_, key);
    line_ += ':';
    JsonText::appendInt(line_, value);
  }
  line_ += '}';
}

void TraceWriter::appendValue(const TraceValue& value) {
  const TraceValue::Storage& storage = value.storage();
  if (const auto* b = std::get_if<bool>(&storage)) {
    JsonText::appendBool(line_, *b);
  } else if (const auto* i = std::get_if<std::int64_t>(&storage)) {
    JsonText::appendInt(line_, *i);
  } else if (const auto* d = std::get_if<double>(&storage)) {
    JsonText::appendNumber(line_, *d);
  } else if (const auto* s = std::get_if<std::string_view>(&storage)) {
    JsonText::appendString(line_, *s);
  } else if (const auto* list = std::get_if<std::span<const float>>(&storage)) {
    line_ += '[';
    for (std::size_t k = 0; k < list->size(); ++k) {
      if (k > 0) line_ += ',';
      JsonText::appendNumber(line_, (*list)[k]);
    }
    line_ += ']';
  } else {
    // Only std::monostate is left here: a default value, a null pointer or an empty optional.
    JsonText::appendNull(line_);
  }
}

void TraceWriter::finishLine() {
  line_ += '}';
  // The tap gets a view of line_, which the next event overwrites, so it must copy what it wants
  // to keep.
  if (tap_) tap_(line_);
  if (file_ == nullptr) return;
  line_ += '\n';
  // A short write need not set errno, and a value left from an earlier call would make
  // reportFailure() name the wrong cause.
  errno = 0;
  const std::size_t written = std::fwrite(line_.data(), 1, line_.size(), file_);
  // Buffered bytes may reach the file only in the flush, so its result counts as much as the
  // number fwrite() returns.
  if (written != line_.size() || std::fflush(file_) != 0) reportFailure();
}

void TraceWriter::reportFailure() {
  // Set before the log is called: should the log pass its message on to this trace, event()
  // returns at once instead of failing again.
  failed_ = true;
  const char* reason = errno != 0 ? std::strerror(errno) : "write failed";
  error_ = "trace '" + path_ + "': cannot write (" + reason + "); the trace stops here";
  // A log that does not echo (the trace on standard output) would say it only into the
  // trace that failed.
  if (log_ == nullptr || !log_->echo()) std::fprintf(stderr, "%s\n", DataError::printable(error_).c_str());
  if (log_ != nullptr) log_->error(error_);
}

}  // namespace fb
