#include "platform/input/Input.h"

namespace fb {

void Input::pointerDown(Vec2 position) {
  rawPosition_ = position;
  if (!rawDown_) downEdge_ = true;
  rawDown_ = true;
}

void Input::pointerMove(Vec2 position) { rawPosition_ = position; }

void Input::pointerUp() {
  if (rawDown_ || downEdge_) upEdge_ = true;
  rawDown_ = false;
}

void Input::pointerUp(Vec2 position) {
  rawPosition_ = position;
  pointerUp();
}

void Input::setScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Input::beginFrame() {
  const bool wasHeld = state_.held;
  state_.position = rawPosition_;
  state_.pressed = downEdge_;
  state_.released = upEdge_ && (wasHeld || downEdge_);
  // A tap that went down and up between two frames still shows its press this frame; the
  // release then lands on the next one, so both edges are seen.
  if (downEdge_ && upEdge_) {
    state_.released = false;
    state_.held = true;
    upEdge_ = true;
    downEdge_ = false;
    rawDown_ = false;
    return;
  }
  state_.held = rawDown_;
  downEdge_ = false;
  upEdge_ = false;
}

}  // namespace fb
