#include "platform/host/AnimationFramePacer.h"

#include <algorithm>

namespace fb {

// The shortest interval of a window is the display's own: a busy page only ever makes
// intervals longer.
void AnimationFramePacer::measure(double nowMs) {
  if (lastOfferedMs_ >= 0.0) {
    const double interval = nowMs - lastOfferedMs_;
    if (interval > 0.0 && (windowFrames_ == 0 || interval < windowShortestMs_)) windowShortestMs_ = interval;
    if (interval > 0.0 && ++windowFrames_ >= kWindowFrames) {
      displayIntervalMs_ = windowShortestMs_;
      windowFrames_ = 0;
    }
  }
  lastOfferedMs_ = nowMs;
}

bool AnimationFramePacer::take(double nowMs, int cap) {
  measure(nowMs);
  if (cap <= 0) {
    dueMs_ = -1.0;
    return true;
  }
  const double period = 1000.0 / cap;
  // Until the display is measured it is taken for one at the cap's rate: every frame runs.
  const double display = displayIntervalMs_ > 0.0 ? displayIntervalMs_ : period;
  if (dueMs_ >= 0.0 && nowMs < dueMs_ - 0.5 * display) return false;
  // A frame late by more than a period moves the schedule to it rather than rushing a burst
  // of frames to catch up.
  dueMs_ = dueMs_ < 0.0 ? nowMs + period : std::max(dueMs_ + period, nowMs);
  return true;
}

}  // namespace fb
