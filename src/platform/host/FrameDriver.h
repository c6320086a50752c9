#pragma once

namespace fb {

// A windowed game as the host's loop drives it: one call of step() is one frame, so that a
// desktop's loop and a browser's animation callback can both run it.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // One frame; false once the run is over.
  virtual bool step() = 0;
  // The end of the run, once step() said so; returns the exit status.
  virtual int finish() = 0;
};

}  // namespace fb
