#include "platform/host/OffscreenContext.h"

namespace fb {

// A page draws only into its canvas.
OffscreenContext::~OffscreenContext() = default;

bool OffscreenContext::create(int, int) {
  error_ = "no off-screen drawing in the browser";
  return false;
}

void OffscreenContext::destroy() {
  display_ = nullptr;
  context_ = nullptr;
  surface_ = nullptr;
}

}  // namespace fb
