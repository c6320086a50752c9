#pragma once

#include <string>

namespace fb {

// An OpenGL 3.3 core context with no window, for pictures made where there is no display
// (a level's map, drawn by a build machine or a test). Its default framebuffer is a picture
// of the size asked for, which the renderer draws into as it would into a window's back
// buffer. On the desktop it stands on EGL, on Mesa's surfaceless platform where it is
// offered (the software rasteriser on a machine with no GPU); a browser has none.
class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes the context and its picture and makes them current on this thread. False with
  // lastError() saying what is missing.
  bool create(int width, int height);
  void destroy();
  bool isOpen() const { return context_ != nullptr; }
  // The largest picture create() accepts on this machine, 0 before create() was tried.
  int largestSide() const { return largestSide_; }
  const std::string& lastError() const { return error_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  int largestSide_ = 0;
  std::string error_;
};

}  // namespace fb
