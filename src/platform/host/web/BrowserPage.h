#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/host/RenderScale.h"
#include "platform/host/TouchTracker.h"
#include "platform/host/Window.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenUiEvent;
struct EmscriptenFocusEvent;

namespace fb {

// The page around the game's canvas in a browser: touches and the mouse as the pointer, the
// canvas's drawing size at the device's pixel ratio (lowered by the render scale when frames
// come too slowly), and the page being hidden or shown. The browser's window layer turns
// touches into mouse events at a stale place and ignores the pixel ratio, so the page
// listens to the canvas itself. One page per canvas; it must not move once attached.
//
// The page tells it two things more (window.frostbeam.safeInsets() and .turned()): the
// safe area's insets in page pixels (env(safe-area-inset-*)), and whether a phone is held
// sideways, when the page covers the game with its "turn your phone" screen and the game
// counts as hidden.
class BrowserPage {
 public:
  explicit BrowserPage(std::string canvas = "#canvas");
  ~BrowserPage();
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;

  // Registers the listeners and sizes the canvas; false with the reason when the canvas
  // is not there.
  bool attach(std::string& error);

  // Resized, FocusLost (hidden) and FocusGained (shown) since the last call, appended.
  void takeEvents(std::vector<WindowEvent>& into);
  // The pointer in page pixels from the top left; its edges are those since clearEdges().
  const WindowPointer& pointer() const { return tracker_.state(); }
  void clearEdges() { tracker_.clearEdges(); }
  glm::dvec2 pageSize() const { return cssSize_; }
  glm::ivec2 drawingSize() const { return drawing_; }
  bool visible() const { return visible_ && !turned_; }
  // The safe area's insets in drawing pixels (left, top, right, bottom).
  glm::vec4 safeInsets() const { return safe_ * static_cast<float>(drawing_.x / cssSize_.x); }
  // A fingertip's size, 44 page pixels, in drawing pixels.
  float fingertip() const { return kFingertipPagePixels * static_cast<float>(drawing_.x / cssSize_.x); }

  // Called once a frame is on show: the pace of these decides the render scale.
  void framePresented(double now);
  float renderScale() const { return scale_.scale(); }

 private:
  static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static int onResize(int type, const EmscriptenUiEvent* event, void* self);
  static int onBlur(int type, const EmscriptenFocusEvent* event, void* self);
  void resize();
  void readPage();

  static constexpr float kFingertipPagePixels = 44.0f;

  std::string canvas_;
  TouchTracker tracker_;
  RenderScale scale_;
  glm::dvec2 cssSize_{1.0};
  glm::ivec2 drawing_{1};
  std::vector<WindowEvent> events_;
  double lastPresented_ = 0.0;
  glm::vec4 safe_{0.0f};
  bool visible_ = true;
  bool turned_ = false;
  bool attached_ = false;
};

}  // namespace fb
