/*
 * Turns browser callbacks into pointer state and window events, and keeps the canvas's drawing
 * buffer matched to its size on the page. attach() registers static callbacks that get this object
 * back as their user data. Touches and mouse go to the tracker, while size and visibility changes
 * wait in events_ until takeEvents() drains them. framePresented() feeds frame intervals to the
 * render scale, and a change there runs resize() again.
 */
#include "platform/host/web/BrowserPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

constexpr double kMilliseconds = 1000.0;

// The same clock and unit as the time Window::swapBuffers() passes to framePresented().
double nowSeconds() { return emscripten_get_now() / kMilliseconds; }

// clang-format off
EM_JS(int, pageTurned, (), {
  var page = window.frostbeam;
  return page && page.turned && page.turned() ? 1 : 0;
});
// Writes four floats at out. The heap is indexed by element, so the byte address is divided by 4,
// and an inset that is missing or not a number becomes 0.
EM_JS(void, pageSafeInsets, (float* out), {
  var page = window.frostbeam;
  var insets = page && page.safeInsets ? page.safeInsets() : [0, 0, 0, 0];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = Number(insets[i]) || 0;
});
// clang-format on

float devicePixelRatio() {
  const double ratio = emscripten_get_device_pixel_ratio();
  return ratio > 0.0 ? static_cast<float>(ratio) : 1.0f;
}

}  // namespace

BrowserPage::BrowserPage(std::string canvas) : canvas_(std::move(canvas)), scale_(devicePixelRatio()) {
  events_.reserve(16);
}

// A null callback removes a listener, so none can fire later with a pointer to a destroyed object.
// After a failed attach() there is nothing to remove.
BrowserPage::~BrowserPage() {
  if (!attached_) return;
  const char* canvas = canvas_.c_str();
  emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

bool BrowserPage::attach(std::string& error) {
  const char* canvas = canvas_.c_str();
  // The first registration doubles as the test for the canvas. On failure nothing else is
  // registered and attached_ stays false.
  if (emscripten_set_touchstart_callback(canvas, this, true, onTouch) != EMSCRIPTEN_RESULT_SUCCESS) {
    error = "page: there is no canvas '" + canvas_ + "' to draw on";
    return false;
  }
  emscripten_set_touchmove_callback(canvas, this, true, onTouch);
  emscripten_set_touchend_callback(canvas, this, true, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, true, onTouch);
  emscripten_set_mousedown_callback(canvas, this, true, onMouse);
  // Moves and the release count wherever the mouse goes once it pressed on the canvas.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
  emscripten_set_visibilitychange_callback(this, true, onVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onResize);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
  EmscriptenVisibilityChangeEvent status{};
  if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) visible_ = status.hidden == 0;
  attached_ = true;
  resize();
  // The first resize() may queue events, but the starting size and visibility can be read
  // directly, so the queue begins with later changes.
  events_.clear();
  return true;
}

void BrowserPage::takeEvents(std::vector<WindowEvent>& into) {
  into.insert(into.end(), events_.begin(), events_.end());
  events_.clear();
}

// The canvas fills the page through its style; its drawing buffer follows the page size
// times the render scale.
void BrowserPage::resize() {
  // Comes before the early return below, so new insets or a turn are noticed even when the drawing
  // size stays the same.
  readPage();
  double width = 0.0;
  double height = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &width, &height);
  // At least 1 each way, since safeInsets() and fingertip() divide by the width.
  cssSize_ = {std::max(width, 1.0), std::max(height, 1.0)};
  const float scale = scale_.scale();
  // Rounded to whole pixels: a width of 390.4 at scale 2 is 780.8, so 781.
  const glm::ivec2 drawing{std::max(1, static_cast<int>(std::lround(cssSize_.x * scale))),
                           std::max(1, static_cast<int>(std::lround(cssSize_.y * scale)))};
  // Setting a canvas's size clears its contents even when the size is unchanged, so an equal size
  // must stop here.
  if (drawing == drawing_) return;
  drawing_ = drawing;
  emscripten_set_canvas_element_size(canvas_.c_str(), drawing_.x, drawing_.y);
  events_.push_back({WindowEventKind::Resized});
}

// A phone turned sideways is covered and counts as hidden until it is upright again; new
// insets lay the interface out again.
void BrowserPage::readPage() {
  float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  pageSafeInsets(insets);
  const glm::vec4 safe{std::max(insets[0], 0.0f), std::max(insets[1], 0.0f), std::max(insets[2], 0.0f),
                       std::max(insets[3], 0.0f)};
  if (safe != safe_) {
    safe_ = safe;
    events_.push_back({WindowEventKind::Resized});
  }
  const bool turned = pageTurned() != 0;
  if (turned == turned_) return;
  const bool wasVisible = visible();
  turned_ = turned;
  // Only a change of the combined answer counts: turning the phone while the tab is hidden updates
  // turned_ but queues nothing.
  if (wasVisible == visible()) return;
  if (!visible()) tracker_.release();
  events_.push_back({visible() ? WindowEventKind::FocusGained : WindowEventKind::FocusLost});
  lastPresented_ = 0.0;
}

void BrowserPage::framePresented(double now) {
  // Zero means there is no earlier frame to measure from, so the first frame after a start or a
  // return is not counted. Frames at 10.000 and 10.016 give 0.016 seconds.
  const double interval = lastPresented_ > 0.0 ? now - lastPresented_ : 0.0;
  lastPresented_ = now;
  if (interval > 0.0 && scale_.addFrame(interval)) resize();
}

int BrowserPage::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& page = *static_cast<BrowserPage*>(self);
  const double now = nowSeconds();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The event also lists fingers that did not change, and those must not start, move or end
    // again.
    if (!touch.isChanged) continue;
    const int id = static_cast<int>(touch.identifier);
    const glm::vec2 at{static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        page.tracker_.touchStart(id, at, now);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        page.tracker_.touchMove(id, at, now);
        break;
      // An end and a cancel both lift the finger.
      default:
        page.tracker_.touchEnd(id, at, now);
        break;
    }
  }
  // Handled here: no scrolling, no pinch zoom and, in most browsers, no emulated mouse.
  return EM_TRUE;
}

int BrowserPage::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& page = *static_cast<BrowserPage*>(self);
  // Only the main button presses and releases; moves pass whatever their button field says.
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const double now = nowSeconds();
  const glm::vec2 at{static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      page.tracker_.mouseDown(at, now);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      page.tracker_.mouseMove(at, now);
      // False leaves the browser's default handling in place, as the listener is on the whole
      // window.
      return EM_FALSE;
    default:
      page.tracker_.mouseUp(at, now);
      return EM_FALSE;
  }
}

int BrowserPage::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  auto& page = *static_cast<BrowserPage*>(self);
  const bool shown = event->hidden == 0;
  if (shown == page.visible_) return EM_FALSE;
  const bool wasVisible = page.visible();
  page.visible_ = shown;
  if (wasVisible == page.visible()) return EM_FALSE;
  // Going hidden lets go of the pointer, so no press stays held while the game is away.
  if (!page.visible()) page.tracker_.release();
  page.events_.push_back({page.visible() ? WindowEventKind::FocusGained : WindowEventKind::FocusLost});
  // The time away is no frame interval.
  page.lastPresented_ = 0.0;
  return EM_FALSE;
}

int BrowserPage::onResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<BrowserPage*>(self)->resize();
  return EM_FALSE;
}

int BrowserPage::onBlur(int, const EmscriptenFocusEvent*, void* self) {
  // A finger or button held while the page loses the focus never reports its lift.
  static_cast<BrowserPage*>(self)->tracker_.release();
  return EM_FALSE;
}

}  // namespace fb
