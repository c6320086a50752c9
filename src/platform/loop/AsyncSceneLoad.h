#pragma once

namespace fb {

// A background load of a scene with the switch held back until allowed. Progress runs from
// 0 and stops at 0.9 while the switch waits; completion is reported only after the switch.
class AsyncSceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = false;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
};

}  // namespace fb
