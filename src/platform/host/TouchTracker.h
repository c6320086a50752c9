#pragma once

#include <glm/glm.hpp>

#include "platform/host/Window.h"

namespace fb {

// Makes one pointer of a page's touches and mouse, as a phone's player means them: the first
// finger down steers and its lift is the release; any other finger is ignored until the
// first one is up. A browser follows each touch with emulated mouse events for pages that
// know no touch; those come a moment later at the touch's place and would press the pointer
// a second time, so mouse input is ignored for a while after any touch. A mouse on a desktop
// browser works as the pointer otherwise. Positions are whatever unit the caller uses
// (page pixels from the top left); edges are remembered until clearEdges(), so a tap shorter
// than a frame is not lost.
class TouchTracker {
 public:
  // How long after the last touch the mouse is taken for emulation and dropped.
  static constexpr double kMouseQuietSeconds = 1.0;
  static constexpr int kNoTouch = -1;

  void touchStart(int id, glm::vec2 position, double now);
  void touchMove(int id, glm::vec2 position, double now);
  // Lifted or cancelled (the system took the touch over).
  void touchEnd(int id, glm::vec2 position, double now);

  void mouseDown(glm::vec2 position, double now);
  void mouseMove(glm::vec2 position, double now);
  void mouseUp(glm::vec2 position, double now);

  // The page lost the pointer (hidden, blurred): a held pointer is let go.
  void release();

  // down, pressed, released and position; position in the caller's unit.
  const WindowPointer& state() const { return state_; }
  void clearEdges();
  int activeTouch() const { return touch_; }

 private:
  bool mouseSuppressed(double now) const;
  void press(glm::vec2 position);
  void lift(glm::vec2 position);

  WindowPointer state_;
  int touch_ = kNoTouch;
  bool mouseHeld_ = false;
  double lastTouch_ = -1.0e9;
};

}  // namespace fb
