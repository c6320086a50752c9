#include "platform/host/PointerFeed.h"

#include "platform/input/Input.h"

namespace fb {

// A press and its release may both fall between two frames: a quick tap if the button is up
// again now, a lift and a new touch if it is down.
void PointerFeed::apply(const WindowPointer& pointer, Input& input) {
  if (pointer.pressed && pointer.released) {
    if (pointer.down) {
      input.pointerUp(pointer.position);
      input.pointerDown(pointer.position);
    } else {
      input.pointerDown(pointer.position);
      input.pointerUp(pointer.position);
    }
  } else if (pointer.pressed) {
    input.pointerDown(pointer.position);
  } else if (pointer.released) {
    input.pointerUp(pointer.position);
  } else if (pointer.down) {
    input.pointerMove(pointer.position);
  }
}

}  // namespace fb
