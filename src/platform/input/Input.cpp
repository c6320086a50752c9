#include "platform/input/Input.h"

namespace fb {

void Input::pointerDown(Vec2 position) {
  if (listener_) listener_(Sample::Down, position, true);
  rawPosition_ = position;
  if (!rawDown_) downEdge_ = true;
  rawDown_ = true;
}

void Input::pointerMove(Vec2 position) {
  if (listener_) listener_(Sample::Move, position, true);
  rawPosition_ = position;
}

void Input::pointerUp() {
  if (listener_) listener_(Sample::Up, rawPosition_, false);
  releaseWithoutTelling();
}

void Input::releaseWithoutTelling() {
  if (rawDown_ || downEdge_) upEdge_ = true;
  rawDown_ = false;
}

void Input::pointerUp(Vec2 position) {
  if (listener_) listener_(Sample::Up, position, true);
  rawPosition_ = position;
  releaseWithoutTelling();
}

void Input::setScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Input::beginFrame() {
  const bool wasHeld = state_.held;
  state_.position = rawPosition_;
  if (downEdge_ && upEdge_ && !wasHeld) {
    // A tap that went down and up between two frames shows its press now and its release
    // on the next frame, so both edges are seen.
    state_.pressed = true;
    state_.released = false;
    state_.held = true;
    downEdge_ = false;
    if (rawDown_) upEdge_ = false;  // and down again: the finger stays
    return;
  }
  // A lift and a new touch between two frames: this frame ends the old press and starts
  // the new one, and the finger is held throughout.
  state_.pressed = downEdge_;
  state_.released = upEdge_ && (wasHeld || downEdge_);
  state_.held = rawDown_;
  downEdge_ = false;
  upEdge_ = false;
}

}  // namespace fb
