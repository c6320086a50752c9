#pragma once

#include <string>

#include "platform/render/RenderStats.h"

namespace fb {

// The F3 overlay's numbers: frames per second and frame time averaged over a short window,
// refreshed a few times a second so they can be read.
class StatsOverlay {
 public:
  StatsOverlay();

  // Called once per drawn frame with a steady clock in seconds.
  void update(double nowSeconds, const RenderStats& lastFrame);
  const std::string& text() const { return text_; }
  double framesPerSecond() const { return fps_; }

  static constexpr double kRefreshSeconds = 0.25;

 private:
  std::string text_;
  double windowStart_ = -1.0;
  int windowFrames_ = 0;
  double windowCpu_ = 0.0;
  double fps_ = 0.0;
};

}  // namespace fb
