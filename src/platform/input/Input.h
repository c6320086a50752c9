#pragma once
#include <functional>

#include "platform/input/Pointer.h"

namespace fb {

// What the game reads of the pointer and the screen. The window and the input script both
// feed it raw "is the button down, where is it" samples; the per-frame edges are derived
// here, so the game cannot tell the two apart.
class Input {
 public:
  // Raw samples, applied at the next frame's start.
  void pointerDown(Vec2 position);
  void pointerMove(Vec2 position);
  void pointerUp();
  void pointerUp(Vec2 position);
  void setScreenSize(int width, int height);
  // The part of the screen that no notch, rounded corner or home bar covers, as insets in
  // screen pixels from each edge; the interface is laid out inside it.
  struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const Insets&) const = default;
  };
  void setSafeInsets(Insets insets) { safe_ = insets; }
  const Insets& safeInsets() const { return safe_; }
  // The least width and height, in screen pixels, that a button catches a finger over (a
  // smaller button catches it in a box this size round its centre); 0 leaves every button
  // its own size.
  void setMinTouchSize(float pixels) { minTouch_ = pixels; }
  float minTouchSize() const { return minTouch_; }

  // Hears every raw sample as it comes in, whoever feeds it: what records an input script.
  enum class Sample { Down, Move, Up };
  using Listener = std::function<void(Sample sample, Vec2 position, bool hasPosition)>;
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // Called by the frame loop before anything reads the pointer.
  void beginFrame();

  const PointerState& pointer() const { return state_; }
  bool pressed() const { return state_.pressed; }
  bool held() const { return state_.held; }
  bool released() const { return state_.released; }
  Vec2 position() const { return state_.position; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  void releaseWithoutTelling();

  PointerState state_;
  Vec2 rawPosition_{0.0f};
  bool rawDown_ = false;
  bool downEdge_ = false;  // a press and a release may both land between two frames
  bool upEdge_ = false;
  Listener listener_;
  int width_ = 1080;
  int height_ = 1920;
  Insets safe_;
  float minTouch_ = 0.0f;
};

}  // namespace fb
