#include "platform/data/InputRecorder.h"

#include <cstdio>

#include "platform/data/DataHost.h"
#include "platform/input/Input.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/DataError.h"
#include "platform/services/Files.h"

namespace fb {

namespace {

// The shortest text that reads back as the same float.
std::string exact(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path, std::string& error) {
  std::unique_ptr<InputRecorder> recorder(new InputRecorder());
  std::string why;
  // The player names the file: a pipe to another program will do.
  recorder->out_ = Files::open(path, FileMode::Write, &why, RegularFile::Kinds::AlsoStreams);
  if (!recorder->out_) {
    error = DataError{"frostbeam: --record " + path, "", "cannot open the file for writing (" + why + ")"}.text();
    return nullptr;
  }
  recorder->path_ = path;
  return recorder;
}

InputRecorder::~InputRecorder() {
  if (engine_) engine_->input().setListener({});
}

void InputRecorder::fail() {
  failed_ = true;
  if (engine_)
    engine_->reportFatal(
        DataError{"frostbeam: --record " + path_, "", out_.error() + "; the recording is lost"}.text());
}

void InputRecorder::attach(DataHost& engine) {
  engine_ = &engine;
  engine.input().setListener([this](Input::Sample sample, Vec2 position, bool hasPosition) {
    record(engine_->frameIndex(), sample, position, hasPosition);
  });
}

void InputRecorder::record(int64_t frame, Input::Sample sample, Vec2 position, bool hasPosition) {
  // A finger that rests sends the same place every frame; the script needs it once.
  if (sample == Input::Sample::Move && (!down_ || position == last_)) return;
  if (failed_) return;
  const char* kind = sample == Input::Sample::Down ? "down" : sample == Input::Sample::Move ? "move" : "up";
  line_ = "{\"frame\": " + std::to_string(frame) + ", \"pointer\": \"" + kind + "\"";
  if (hasPosition) line_ += ", \"x\": " + exact(position.x) + ", \"y\": " + exact(position.y);
  line_ += "}\n";
  // Flushed per line, so a run that is killed keeps its recording up to there.
  if (!out_.write(line_) || !out_.flush()) fail();
  if (hasPosition) last_ = position;
  down_ = sample != Input::Sample::Up;
}

}  // namespace fb
