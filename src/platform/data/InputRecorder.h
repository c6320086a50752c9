#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/EngineInternal.h"
#include "platform/input/Input.h"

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

  std::ofstream out_;
  DataHost* engine_ = nullptr;
  Vec2 last_{0.0f};
  bool down_ = false;
};

}  // namespace fb
