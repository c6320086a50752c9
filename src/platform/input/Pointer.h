#pragma once
#include "platform/math/Math.h"

namespace fb {

// The primary mouse button or the first touch, as seen during one frame.
struct PointerState {
  bool pressed = false;   // went down this frame
  bool held = false;      // from the frame of the press up to the frame before the release
  bool released = false;  // went up this frame
  Vec2 position{0.0f};    // pixels, y growing upwards
};

}  // namespace fb
