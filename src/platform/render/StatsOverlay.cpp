/*
 * Averages frame rate, frame time and render time over windows of at least a quarter second and
 * formats them as text, with the draw and object counts taken from the window's last frame alone.
 */
#include "platform/render/StatsOverlay.h"

#include <cstdio>

namespace fb {

StatsOverlay::StatsOverlay() {
  text_.reserve(256);
  text_ = "fps --";
}

void StatsOverlay::update(double nowSeconds, const RenderStats& lastFrame) {
  // The first call only opens the window, as there is no earlier time to measure from.
  if (windowStart_ < 0.0) {
    windowStart_ = nowSeconds;
    return;
  }
  ++windowFrames_;
  windowCpu_ += lastFrame.cpuMilliseconds;
  const double span = nowSeconds - windowStart_;
  if (span < kRefreshSeconds) return;
  // At least one frame has been counted by now, so no division is by zero; 15 frames in 0.25 s
  // give 60 fps and 16.67 ms.
  fps_ = windowFrames_ / span;
  const double frameMs = 1000.0 * span / windowFrames_;
  const double cpuMs = windowCpu_ / windowFrames_;
  char line[256];
  std::snprintf(line, sizeof line, "%.0f fps  %.2f ms\nrender %.2f ms  %d draws\n%d objects  %d meshes  %d ui\n%d tris",
                fps_, frameMs, cpuMs, lastFrame.drawCalls, lastFrame.sceneObjects,
                lastFrame.meshItems - lastFrame.culledItems, lastFrame.uiItems, lastFrame.triangles);
  text_.assign(line);
  windowStart_ = nowSeconds;
  windowFrames_ = 0;
  windowCpu_ = 0.0;
}

}  // namespace fb
