#pragma once

namespace fb {

// How many drawing pixels the page gets per page pixel. It starts at the device's pixel
// ratio, so a phone's picture is sharp; when the frame rate stays under the floor the scale
// steps down, because a software rasteriser or a weak phone spends its time on pixels and
// a slightly softer picture at full speed plays better than a sharp one that stutters. It
// never steps back up within a visit, going back and forth would be worse than either, with
// one exception: a step that brought no speed (the time goes elsewhere than into pixels, a
// busy processor or a page that is slow at something else) is taken back, and the scale
// then stays, since a softer picture would only be a loss.
class RenderScale {
 public:
  static constexpr double kMinimumFramesPerSecond = 50.0;
  // Frames measured together; about a second at the intended rate.
  static constexpr int kWindowFrames = 60;
  // The frames right after a change (a new canvas size) or a long pause are not measured.
  static constexpr int kSettleFrames = 20;
  // A frame this long is a load or a pause, not the drawing's pace.
  static constexpr double kHitchSeconds = 1.0;
  static constexpr float kStep = 0.8f;
  // A step is kept when it raises the frame rate by at least this share of what it would if
  // the frame's whole time went into pixels.
  static constexpr double kWorthwhileShare = 0.25;

  // deviceRatio: the display's pixels per page pixel; lowest: the least scale allowed.
  explicit RenderScale(float deviceRatio, float lowest = 1.0f);

  // One frame's interval in seconds; true when the scale changed with it.
  bool addFrame(double seconds);
  float scale() const { return scale_; }

 private:
  void restartWindow(int settle);
  bool judgeStep(double fps);

  float scale_;
  float lowest_;
  // The scale before the last step down and the frame rate measured there; 0 when no step
  // awaits its judgement.
  float scaleBeforeStep_ = 0.0f;
  double fpsBeforeStep_ = 0.0;
  bool settled_ = false;
  int settle_ = kSettleFrames;
  int frames_ = 0;
  double seconds_ = 0.0;
};

}  // namespace fb
