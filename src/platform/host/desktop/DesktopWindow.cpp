// The parts of Window that a desktop's GLFW window does by itself: its mouse, its sizes, its
// focus, full screen, the swap interval and presenting.
#include "platform/host/Window.h"

// The GL header must come first: epoxy replaces the system one that GLFW would pull in.
#include "platform/render/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace fb {

// A desktop keeps nothing beside GLFW's window.
struct Window::Platform {};

Window::Window() {
  events_.reserve(64);
  pending_.reserve(64);
}

Window::~Window() { destroy(); }

bool Window::attachPlatform() {
  glfwSetMouseButtonCallback(handle_, onMouseButton);
  glfwSetCursorPosCallback(handle_, onCursor);
  return true;
}

void Window::detachPlatform() {}

void Window::waitEvents(double timeoutSeconds) {
  pressed_ = false;
  released_ = false;
  if (handle_ != nullptr) glfwWaitEventsTimeout(timeoutSeconds > 0.0 ? timeoutSeconds : 0.0);
  collectEvents();
}

// Some events arrive outside polling (a resize while going full screen); collecting them
// apart keeps those too.
void Window::collectEvents() {
  events_.clear();
  events_.swap(pending_);
}

glm::ivec2 Window::framebufferSize() const {
  glm::ivec2 size{0};
  if (handle_ != nullptr) glfwGetFramebufferSize(handle_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size{0};
  if (handle_ != nullptr) glfwGetWindowSize(handle_, &size.x, &size.y);
  return size;
}

glm::vec4 Window::safeInsets() const { return glm::vec4(0.0f); }

float Window::fingertip() const { return 0.0f; }

bool Window::focused() const { return focused_ && !iconified_; }

void Window::setFullscreen(bool fullscreen) {
  if (handle_ == nullptr || fullscreen == fullscreen_) return;
  if (fullscreen) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) return;
    glfwGetWindowPos(handle_, &windowedPosition_.x, &windowedPosition_.y);
    glfwGetWindowSize(handle_, &windowedSize_.x, &windowedSize_.y);
    glfwSetWindowMonitor(handle_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(handle_, nullptr, windowedPosition_.x, windowedPosition_.y, windowedSize_.x, windowedSize_.y,
                         0);
  }
  fullscreen_ = fullscreen;
  // Some systems forget the swap interval when the window changes monitor.
  setVsync(vsync_);
}

void Window::setVsync(bool on) {
  vsync_ = on;
  if (handle_ != nullptr && glfwGetCurrentContext() == handle_) glfwSwapInterval(on ? 1 : 0);
}

void Window::swapBuffers() {
  if (handle_ != nullptr) glfwSwapBuffers(handle_);
}

}  // namespace fb
