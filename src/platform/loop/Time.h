#pragma once
#include <cstdint>

namespace fb {

// The game clock. During a physics step the frame time reads as the fixed step, as the
// game's per-step code expects.
class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  double time() const { return time_; }
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  int64_t frameCount() const { return frame_; }

  // Loop plumbing.
  void beginFrame(int64_t frame, double time, float deltaTime) {
    frame_ = frame;
    time_ = time;
    deltaTime_ = deltaTime;
  }
  void setInFixedStep(bool on) { inFixedStep_ = on; }

 private:
  double time_ = 0;
  float deltaTime_ = 0;
  int64_t frame_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace fb
