/*
 * Folds touch and mouse events into one pointer state, with one finger or the mouse holding it at
 * a time. Each touch event renews the time that keeps the mouse suppressed, even when its finger
 * is ignored. The edges add up until clearEdges, which belongs after the state has been read.
 */
#include "platform/host/TouchTracker.h"

namespace fb {

void TouchTracker::touchStart(int id, glm::vec2 position, double now) {
  lastTouch_ = now;
  if (touch_ != kNoTouch) return;
  // A mouse button still held when a finger lands hands the pointer over to the finger.
  mouseHeld_ = false;
  touch_ = id;
  // Records the mouse's release beside the finger's press, so both edges are set while down ends
  // true.
  if (state_.down) lift(state_.position);
  press(position);
}

void TouchTracker::touchMove(int id, glm::vec2 position, double now) {
  lastTouch_ = now;
  if (id != touch_) return;
  state_.position = position;
}

void TouchTracker::touchEnd(int id, glm::vec2 position, double now) {
  lastTouch_ = now;
  if (id != touch_) return;
  touch_ = kNoTouch;
  lift(position);
}

bool TouchTracker::mouseSuppressed(double now) const {
  return touch_ != kNoTouch || now - lastTouch_ < kMouseQuietSeconds;
}

void TouchTracker::mouseDown(glm::vec2 position, double now) {
  if (mouseSuppressed(now) || state_.down) return;
  mouseHeld_ = true;
  press(position);
}

void TouchTracker::mouseMove(glm::vec2 position, double now) {
  if (mouseSuppressed(now)) return;
  state_.position = position;
}

void TouchTracker::mouseUp(glm::vec2 position, double now) {
  // Suppression is not asked here: a mouse press taken over by a finger has already lost
  // mouseHeld_, so its late release cannot lift the finger's pointer.
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  lift(position);
}

void TouchTracker::release() {
  touch_ = kNoTouch;
  mouseHeld_ = false;
  if (state_.down) lift(state_.position);
}

void TouchTracker::clearEdges() {
  state_.pressed = false;
  state_.released = false;
}

void TouchTracker::press(glm::vec2 position) {
  state_.down = true;
  state_.pressed = true;
  state_.position = position;
}

void TouchTracker::lift(glm::vec2 position) {
  state_.down = false;
  state_.released = true;
  state_.position = position;
}

}  // namespace fb
