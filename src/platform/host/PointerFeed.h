#pragma once

#include "platform/host/Window.h"

namespace fb {

class Input;

// Hands what the window saw of the left button and the cursor since the last poll to the
// game's input, as the raw samples a finger would give.
class PointerFeed {
 public:
  static void apply(const WindowPointer& pointer, Input& input);
};

}  // namespace fb
