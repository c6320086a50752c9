#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EngineInternal.h"
#include "platform/input/Input.h"
#include "platform/services/FileHandle.h"

namespace fb {

class DataHost;

// Writes what the pointer does, from a player's hand in the window or from the game playing
// itself, as an input script that replays the run: one line per sample, on the frame it
// comes in, positions exact to the last bit so a replay takes the very same path.
class InputRecorder {
 public:
  // Null, with one line naming the file, when it cannot be written.
  static std::unique_ptr<InputRecorder> open(const std::string& path, std::string& error);
  ~InputRecorder();

  // Listens to the engine's input from now on, until the recorder goes.
  void attach(DataHost& engine);

 private:
  InputRecorder() = default;
  void record(int64_t frame, Input::Sample sample, Vec2 position, bool hasPosition);

  // A recording that cannot be written is lost: the run stops on it (one line, a failed
  // exit) rather than end as if it had been kept.
  void fail();

  FileHandle out_;
  std::string path_;
  std::string line_;
  bool failed_ = false;
  DataHost* engine_ = nullptr;
  Vec2 last_{0.0f};
  bool down_ = false;
};

}  // namespace fb
