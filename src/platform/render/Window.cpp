#include "platform/render/Window.h"

// The GL header must come first: on the desktop, epoxy replaces the system one that GLFW
// would pull in.
#include "platform/render/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "platform/render/BrowserPage.h"
#endif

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

Window::Window() {
  events_.reserve(64);
  pending_.reserve(64);
}

Window::~Window() { destroy(); }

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
#ifdef __EMSCRIPTEN__
  page_ = std::make_unique<BrowserPage>();
  if (!page_->attach(error_)) {
    destroy();
    return false;
  }
#else
  glfwSetMouseButtonCallback(handle_, onMouseButton);
  glfwSetCursorPosCallback(handle_, onCursor);
#endif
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
#ifdef __EMSCRIPTEN__
  page_.reset();
#endif
}

void Window::push(WindowEventKind kind) { pending_.push_back({kind}); }

void Window::pollEvents() {
  pressed_ = false;
  released_ = false;
  if (handle_ != nullptr) glfwPollEvents();
  collectEvents();
}

void Window::waitEvents(double timeoutSeconds) {
#ifdef __EMSCRIPTEN__
  // A page never waits: the browser calls again at its next animation frame.
  pollEvents();
  return;
#endif
  pressed_ = false;
  released_ = false;
  if (handle_ != nullptr) glfwWaitEventsTimeout(timeoutSeconds > 0.0 ? timeoutSeconds : 0.0);
  collectEvents();
}

// Some events arrive outside polling (a resize while going full screen); collecting them
// apart keeps those too.
void Window::collectEvents() {
#ifdef __EMSCRIPTEN__
  // A page's events all arrive between frames, outside any polling.
  if (page_) {
    page_->takeEvents(pending_);
    const WindowPointer& touch = page_->pointer();
    buttonDown_ = touch.down;
    pressed_ = touch.pressed;
    released_ = touch.released;
    cursor_ = touch.position;
    page_->clearEdges();
  }
#endif
  events_.clear();
  events_.swap(pending_);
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

glm::ivec2 Window::framebufferSize() const {
#ifdef __EMSCRIPTEN__
  if (page_) return page_->drawingSize();
#endif
  glm::ivec2 size{0};
  if (handle_ != nullptr) glfwGetFramebufferSize(handle_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
#ifdef __EMSCRIPTEN__
  if (page_) return glm::ivec2(page_->pageSize());
#endif
  glm::ivec2 size{0};
  if (handle_ != nullptr) glfwGetWindowSize(handle_, &size.x, &size.y);
  return size;
}

glm::vec4 Window::safeInsets() const {
#ifdef __EMSCRIPTEN__
  if (page_) return page_->safeInsets();
#endif
  return glm::vec4(0.0f);
}

float Window::fingertip() const {
#ifdef __EMSCRIPTEN__
  if (page_) return page_->fingertip();
#endif
  return 0.0f;
}

bool Window::focused() const {
#ifdef __EMSCRIPTEN__
  // A page in a tab that is shown counts as focused, whatever else has the keyboard.
  if (page_) return page_->visible();
#endif
  return focused_ && !iconified_;
}

bool Window::closeRequested() const { return handle_ == nullptr || glfwWindowShouldClose(handle_) == GLFW_TRUE; }

void Window::requestClose() {
  if (handle_ != nullptr) glfwSetWindowShouldClose(handle_, GLFW_TRUE);
}

void Window::setFullscreen(bool fullscreen) {
#ifdef __EMSCRIPTEN__
  // The page is full screen already, and the browser's own key leaves it.
  return;
#endif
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
#ifdef __EMSCRIPTEN__
  // The browser paces frames by its display; its swap interval would set the main loop's.
  return;
#endif
  if (handle_ != nullptr && glfwGetCurrentContext() == handle_) glfwSwapInterval(on ? 1 : 0);
}

void Window::makeCurrent() {
  if (handle_ != nullptr) glfwMakeContextCurrent(handle_);
}

void Window::swapBuffers() {
#ifdef __EMSCRIPTEN__
  // The browser shows the canvas when the frame's callback returns.
  if (page_) page_->framePresented(emscripten_get_now() / 1000.0);
#else
  if (handle_ != nullptr) glfwSwapBuffers(handle_);
#endif
}

void Window::onKey(GLFWwindow* handle, int key, int, int action, int) {
  if (action != GLFW_PRESS) return;
  Window* window = owner(handle);
  switch (key) {
    case GLFW_KEY_F11:
      window->push(WindowEventKind::KeyF11);
      break;
    case GLFW_KEY_F12:
      window->push(WindowEventKind::KeyF12);
      break;
    case GLFW_KEY_F3:
      window->push(WindowEventKind::KeyF3);
      break;
    case GLFW_KEY_F5:
      window->push(WindowEventKind::KeyF5);
      break;
    case GLFW_KEY_ESCAPE:
      window->push(WindowEventKind::KeyEscape);
      break;
    case GLFW_KEY_P:
      window->push(WindowEventKind::KeyP);
      break;
    default:
      break;
  }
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
