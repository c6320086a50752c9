#include "platform/host/Window.h"

// The GL header must come first: on the desktop, epoxy replaces the system one that GLFW
// would pull in.
#include "platform/render/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

namespace fb {
namespace {

// GLFW is one library for the whole process. It starts with the first window and is left
// running until the process ends, which reclaims it (windows themselves are destroyed, and
// with them any full-screen video mode). Stopping it would close the display connection,
// and reconnecting quickly to a busy X server (Xvfb in particular) is refused now and
// then; it would also unload the GL driver, whose leftovers leak checkers then report.
bool glfwStarted = false;
std::string glfwMessage;

void rememberError(int code, const char* description) {
  glfwMessage = std::string(description ? description : "unknown error") + " (" + std::to_string(code) + ")";
}

bool startGlfw(std::string& error) {
  if (glfwStarted) return true;
  glfwSetErrorCallback(rememberError);
  // A busy X server can turn a connection away for a moment (its queue of new clients is
  // short); a few tries spread over a second ride that out.
  constexpr int kTries = 10;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    if (glfwInit() == GLFW_TRUE) {
      glfwStarted = true;
      return true;
    }
    if (attempt < kTries) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  error = "window: cannot start GLFW: " + glfwMessage;
  return false;
}

Window* owner(GLFWwindow* handle) { return static_cast<Window*>(glfwGetWindowUserPointer(handle)); }

}  // namespace

bool Window::create(int width, int height, const std::string& title) {
  WindowDef def;
  def.width = width;
  def.height = height;
  def.title = title;
  return create(def);
}

bool Window::create(const WindowDef& def) {
  destroy();
  if (def.width <= 0 || def.height <= 0) {
    error_ = "window: size " + std::to_string(def.width) + "x" + std::to_string(def.height) + " is not positive";
    return false;
  }
  if (!startGlfw(error_)) return false;
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, def.resizable ? GLFW_TRUE : GLFW_FALSE);
  // Multisampling, where wanted, happens in the renderer's own target: window samples
  // would not show in screenshots. Depth is for drawing straight into the back buffer.
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glfwMessage.clear();
  handle_ = glfwCreateWindow(def.width, def.height, def.title.c_str(), nullptr, nullptr);
  if (handle_ == nullptr) {
    error_ = "window: cannot open a " + std::to_string(def.width) + "x" + std::to_string(def.height) +
             " window with OpenGL 3.3: " + glfwMessage;
    return false;
  }
  glfwSetWindowUserPointer(handle_, this);
  glfwSetKeyCallback(handle_, onKey);
  if (!attachPlatform()) {
    destroy();
    return false;
  }
  glfwSetWindowFocusCallback(handle_, onFocus);
  glfwSetWindowIconifyCallback(handle_, onIconify);
  glfwSetWindowCloseCallback(handle_, onClose);
  glfwSetFramebufferSizeCallback(handle_, onFramebufferSize);
  glfwSetWindowSizeLimits(handle_, 120, 120, GLFW_DONT_CARE, GLFW_DONT_CARE);
  glfwMakeContextCurrent(handle_);
  setVsync(def.vsync);
  focused_ = true;
  iconified_ = false;
  fullscreen_ = false;
  glfwGetCursorPos(handle_, &cursor_.x, &cursor_.y);
  return true;
}

void Window::destroy() {
  if (handle_ == nullptr) return;
  if (glfwGetCurrentContext() == handle_) glfwMakeContextCurrent(nullptr);
  glfwDestroyWindow(handle_);
  handle_ = nullptr;
  detachPlatform();
}

void Window::push(WindowEventKind kind) { pending_.push_back({kind}); }

void Window::pollEvents() {
  pressed_ = false;
  released_ = false;
  if (handle_ != nullptr) glfwPollEvents();
  collectEvents();
}

glm::vec2 Window::toFramebufferPixels(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return {0.0f, 0.0f};
  // On high-density screens the framebuffer has more pixels than the window has units.
  const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(windowSize);
  return {static_cast<float>(cursor.x * scale.x),
          static_cast<float>(static_cast<double>(framebufferSize.y) - cursor.y * scale.y)};
}

WindowPointer Window::pointer() const {
  WindowPointer state;
  state.down = buttonDown_;
  state.pressed = pressed_;
  state.released = released_;
  state.position = toFramebufferPixels(cursor_, windowSize(), framebufferSize());
  return state;
}

bool Window::closeRequested() const { return handle_ == nullptr || glfwWindowShouldClose(handle_) == GLFW_TRUE; }

void Window::requestClose() {
  if (handle_ != nullptr) glfwSetWindowShouldClose(handle_, GLFW_TRUE);
}

void Window::makeCurrent() {
  if (handle_ != nullptr) glfwMakeContextCurrent(handle_);
}

WindowEventKind Window::keyEvent(int key) {
  switch (key) {
    case GLFW_KEY_F11:
      return WindowEventKind::KeyF11;
    case GLFW_KEY_F12:
      return WindowEventKind::KeyF12;
    case GLFW_KEY_F3:
      return WindowEventKind::KeyF3;
    case GLFW_KEY_F5:
      return WindowEventKind::KeyF5;
    case GLFW_KEY_ESCAPE:
      return WindowEventKind::KeyEscape;
    case GLFW_KEY_P:
      return WindowEventKind::KeyP;
    default:
      return WindowEventKind::KeyOther;
  }
}

// Modifiers make no difference to the game's keys: Ctrl+F5 reloads as F5 does.
void Window::onKey(GLFWwindow* handle, int key, int, int action, int) {
  if (action != GLFW_PRESS) return;
  owner(handle)->push(keyEvent(key));
}

void Window::onMouseButton(GLFWwindow* handle, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  Window* window = owner(handle);
  if (action == GLFW_PRESS) {
    window->buttonDown_ = true;
    window->pressed_ = true;
  } else if (action == GLFW_RELEASE) {
    window->buttonDown_ = false;
    window->released_ = true;
  }
}

void Window::onCursor(GLFWwindow* handle, double x, double y) { owner(handle)->cursor_ = {x, y}; }

void Window::onFocus(GLFWwindow* handle, int focused) {
  Window* window = owner(handle);
  window->focused_ = focused == GLFW_TRUE;
  window->push(window->focused_ ? WindowEventKind::FocusGained : WindowEventKind::FocusLost);
  // A button held while focus goes away never reports its release; let it go now.
  if (!window->focused_ && window->buttonDown_) {
    window->buttonDown_ = false;
    window->released_ = true;
  }
}

void Window::onIconify(GLFWwindow* handle, int iconified) {
  Window* window = owner(handle);
  window->iconified_ = iconified == GLFW_TRUE;
  window->push(window->iconified_ ? WindowEventKind::FocusLost : WindowEventKind::FocusGained);
}

void Window::onClose(GLFWwindow* handle) { owner(handle)->push(WindowEventKind::CloseRequested); }

void Window::onFramebufferSize(GLFWwindow* handle, int, int) { owner(handle)->push(WindowEventKind::Resized); }

}  // namespace fb
