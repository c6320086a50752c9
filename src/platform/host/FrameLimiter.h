#pragma once

#include <chrono>

namespace fb {

// Holds the frame rate at a target by sleeping at the end of each frame, for displays
// without vertical sync (and for windows whose vsync the system ignores).
class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameLimiter(double framesPerSecond = 60.0);

  // 0 or less runs uncapped.
  void setTarget(double framesPerSecond);
  double target() const { return target_; }

  // Sleeps until the next frame is due.
  void wait();

  // When the frame after the one due at `previous` is due, seen at `now`. A late frame
  // starts the next one at once rather than rushing a burst of frames to catch up.
  static Clock::time_point nextDue(Clock::time_point previous, Clock::time_point now, Clock::duration period);

 private:
  double target_ = 60.0;
  Clock::duration period_{};
  Clock::time_point due_{};
};

}  // namespace fb
