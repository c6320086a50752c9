/*
 * Lowers the drawing scale when the measured frame rate is too low and undoes a step that gained
 * too little. addFrame fills a window of frames, lets judgeStep rule on the previous step, and
 * only then considers another. A changed scale restarts the window with frames to skip, so old and
 * new scales are not averaged together.
 */
#include "platform/host/RenderScale.h"

#include <algorithm>

namespace fb {

// The floor is capped at the starting scale: a ratio of 0.5 with lowest 1.0 never steps.
RenderScale::RenderScale(float deviceRatio, float lowest)
    : scale_(std::max(deviceRatio, 0.25f)), lowest_(std::min(std::max(lowest, 0.25f), scale_)) {}

void RenderScale::restartWindow(int settle) {
  settle_ = settle;
  frames_ = 0;
  seconds_ = 0.0;
}

bool RenderScale::addFrame(double seconds) {
  if (seconds >= kHitchSeconds) {
    restartWindow(kSettleFrames);
    return false;
  }
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  ++frames_;
  seconds_ += seconds;
  if (frames_ < kWindowFrames) return false;
  const double fps = seconds_ > 0.0 ? frames_ / seconds_ : kMinimumFramesPerSecond;
  restartWindow(0);
  if (judgeStep(fps)) return true;
  if (settled_ || fps >= kMinimumFramesPerSecond || scale_ <= lowest_) return false;
  scaleBeforeStep_ = scale_;
  fpsBeforeStep_ = fps;
  scale_ = std::max(lowest_, scale_ * kStep);
  restartWindow(kSettleFrames);
  return true;
}

// The first window after a step tells whether it paid; true when the step is taken back.
bool RenderScale::judgeStep(double fps) {
  if (scaleBeforeStep_ <= 0.0f) return false;
  const float before = scaleBeforeStep_;
  scaleBeforeStep_ = 0.0f;
  // From scale 1.0 to 0.8 this is 1.5625, so a step taken at 30 fps must reach about 34.2 to stay.
  const double fewerPixels = static_cast<double>(before) * before / (static_cast<double>(scale_) * scale_);
  const double worthwhile = fpsBeforeStep_ * (1.0 + kWorthwhileShare * (fewerPixels - 1.0));
  if (fps >= kMinimumFramesPerSecond || fps >= worthwhile) return false;
  scale_ = before;
  settled_ = true;
  restartWindow(kSettleFrames);
  return true;
}

}  // namespace fb
