// The parts of Window that the page around a browser's canvas does: the pointer from its
// touches and mouse, the drawing size at the device's pixel ratio, the tab being shown, and
// presenting, which the browser does when the frame's callback returns.
#include <emscripten/emscripten.h>

#include <memory>

#include "platform/host/Window.h"
#include "platform/host/web/BrowserPage.h"
#include "platform/render/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace fb {

struct Window::Platform {
  std::unique_ptr<BrowserPage> page;
};

Window::Window() : platform_(std::make_unique<Platform>()) {
  events_.reserve(64);
  pending_.reserve(64);
}

Window::~Window() { destroy(); }

bool Window::attachPlatform() {
  platform_->page = std::make_unique<BrowserPage>();
  return platform_->page->attach(error_);
}

void Window::detachPlatform() { platform_->page.reset(); }

// A page never waits: the browser calls again at its next animation frame.
void Window::waitEvents(double) { pollEvents(); }

void Window::collectEvents() {
  // A page's events all arrive between frames, outside any polling.
  if (BrowserPage* page = platform_->page.get()) {
    page->takeEvents(pending_);
    const WindowPointer& touch = page->pointer();
    buttonDown_ = touch.down;
    pressed_ = touch.pressed;
    released_ = touch.released;
    cursor_ = touch.position;
    page->clearEdges();
  }
  events_.clear();
  events_.swap(pending_);
}

glm::ivec2 Window::framebufferSize() const {
  if (const BrowserPage* page = platform_->page.get()) return page->drawingSize();
  glm::ivec2 size{0};
  if (handle_ != nullptr) glfwGetFramebufferSize(handle_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
  if (const BrowserPage* page = platform_->page.get()) return glm::ivec2(page->pageSize());
  glm::ivec2 size{0};
  if (handle_ != nullptr) glfwGetWindowSize(handle_, &size.x, &size.y);
  return size;
}

glm::vec4 Window::safeInsets() const {
  if (const BrowserPage* page = platform_->page.get()) return page->safeInsets();
  return glm::vec4(0.0f);
}

float Window::fingertip() const {
  if (const BrowserPage* page = platform_->page.get()) return page->fingertip();
  return 0.0f;
}

bool Window::focused() const {
  // A page in a tab that is shown counts as focused, whatever else has the keyboard.
  if (const BrowserPage* page = platform_->page.get()) return page->visible();
  return focused_ && !iconified_;
}

// The page is full screen already, and the browser's own key leaves it.
void Window::setFullscreen(bool) {}

void Window::setVsync(bool on) {
  // The browser paces frames by its display; its swap interval would set the main loop's.
  vsync_ = on;
}

void Window::swapBuffers() {
  // The browser shows the canvas when the frame's callback returns.
  if (BrowserPage* page = platform_->page.get()) page->framePresented(emscripten_get_now() / 1000.0);
}

}  // namespace fb
