#include "platform/host/desktop/DesktopHost.h"

#include "platform/host/FrameDriver.h"
#include "platform/host/Window.h"
#include "platform/loop/Engine.h"

namespace fb {

std::unique_ptr<Host> Host::create(Engine& engine) { return std::make_unique<DesktopHost>(engine); }

// The game's own frame rate decides the pace; 0 or less runs as fast as the machine can.
void DesktopHost::pace(Window& window) {
  const int target = engine_.targetFrameRate();
  if (target != cap_) {
    cap_ = target;
    limiter_.setTarget(target > 0 ? static_cast<double>(target) : 0.0);
    window.setVsync(target > 0);
  }
  limiter_.wait();
}

int DesktopHost::run(FrameDriver& game) {
  while (game.step()) {
  }
  return game.finish();
}

}  // namespace fb
