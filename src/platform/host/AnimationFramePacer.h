#pragma once

namespace fb {

// Chooses which of a page's animation frames the game takes, so that a display faster
// than the game's frame-rate cap still gets the game's rate. Frames are due on a steady
// schedule and the offered frame nearest to each due time is taken: judged against the
// last frame taken instead, a frame that came a little late would make the next, on time,
// look early, and a busy page would throw away frames it can ill afford.
class AnimationFramePacer {
 public:
  // Offered frames measured before the display's interval is known again.
  static constexpr int kWindowFrames = 60;

  // An offered frame at `nowMs` (milliseconds, any origin) under a cap of `cap` frames a
  // second (0 or less: no cap); true when the game runs a frame now.
  bool take(double nowMs, int cap);
  // The display's interval between offered frames as last measured; 0 until then.
  double displayIntervalMs() const { return displayIntervalMs_; }

 private:
  void measure(double nowMs);

  double lastOfferedMs_ = -1.0;
  double dueMs_ = -1.0;
  double displayIntervalMs_ = 0.0;
  double windowShortestMs_ = 0.0;
  int windowFrames_ = 0;
};

}  // namespace fb
