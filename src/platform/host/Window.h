#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace fb {

enum class WindowEventKind : std::uint8_t {
  KeyF11,     // full screen
  KeyF12,     // screenshot
  KeyF3,      // frame statistics
  KeyF5,      // reload the data and restart
  KeyEscape,  // pause (a player's run) or quit (a machine's)
  KeyP,       // pause
  KeyOther,   // any other key: hides what a key may hide (the reload's mistakes)
  FocusLost,
  FocusGained,
  CloseRequested,
  Resized,
};

struct WindowEvent {
  WindowEventKind kind;
};

// The left mouse button and the cursor (or the first touch, where the system turns touches
// into the pointer). Position is in framebuffer pixels with y up. `pressed` and `released`
// remember edges since the last poll, so a tap shorter than a frame is not lost.
struct WindowPointer {
  bool down = false;
  bool pressed = false;
  bool released = false;
  glm::vec2 position{0.0f};
};

struct WindowDef {
  int width = 540;
  int height = 960;
  std::string title = "Frostbeam";
  bool resizable = true;
  bool vsync = true;
};

// A desktop window with an OpenGL 3.3 core context. Everything runs on the thread that
// created it. In a browser it is the page's canvas with a WebGL 2 context: the page then
// supplies the pointer (touches and the mouse), the drawing size and the focus, and the
// browser presents each frame by itself. What is common to both is in Window.cpp; what
// differs is in host/desktop/DesktopWindow.cpp or host/web/PageWindow.cpp, whichever the
// build compiles.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool create(int width, int height, const std::string& title);
  bool create(const WindowDef& def);
  void destroy();
  bool isOpen() const { return handle_ != nullptr; }

  // Gathers what happened since the last call; the events stay readable until the next.
  void pollEvents();
  // The same, sleeping until something happens or the time is up (a paused game).
  void waitEvents(double timeoutSeconds);
  const std::vector<WindowEvent>& events() const { return events_; }

  WindowPointer pointer() const;
  glm::ivec2 framebufferSize() const;
  glm::ivec2 windowSize() const;
  // What a notch or a home bar covers, in framebuffer pixels from each edge (left, top,
  // right, bottom): nothing on the desktop.
  glm::vec4 safeInsets() const;
  // The least size a button catches a finger over, in framebuffer pixels: a fingertip on a
  // touch screen, nothing for a desktop's mouse.
  float fingertip() const;
  // False while another window has the keyboard or this one is minimised.
  bool focused() const;
  bool closeRequested() const;
  void requestClose();

  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }

  // Waiting for the display's refresh; where there is none (Xvfb) a FrameLimiter caps.
  void setVsync(bool on);
  void makeCurrent();
  void swapBuffers();

  const std::string& lastError() const { return error_; }
  // GLFW's own window, for a tool that draws its panels over the game (the level editor)
  // with a library that hooks into it; the game itself never needs it.
  GLFWwindow* nativeHandle() const { return handle_; }

  // What a press of a key (GLFW's code) tells the game: the event the window queues for it.
  static WindowEventKind keyEvent(int key);

  // Cursor in window coordinates (y down) to framebuffer pixels (y up).
  static glm::vec2 toFramebufferPixels(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

 private:
  static void onKey(GLFWwindow* handle, int key, int scancode, int action, int mods);
  static void onMouseButton(GLFWwindow* handle, int button, int action, int mods);
  static void onCursor(GLFWwindow* handle, double x, double y);
  static void onFocus(GLFWwindow* handle, int focused);
  static void onIconify(GLFWwindow* handle, int iconified);
  static void onClose(GLFWwindow* handle);
  static void onFramebufferSize(GLFWwindow* handle, int width, int height);
  void push(WindowEventKind kind);
  void collectEvents();
  // What the desktop or the page adds once GLFW's window is there (false with error_ set),
  // and takes away when it goes.
  bool attachPlatform();
  void detachPlatform();

  // What only one of the two keeps (the browser's page); each defines its own.
  struct Platform;

  GLFWwindow* handle_ = nullptr;
  std::vector<WindowEvent> events_;
  std::vector<WindowEvent> pending_;
  std::string error_;
  glm::dvec2 cursor_{0.0};
  bool buttonDown_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool focused_ = true;
  bool iconified_ = false;
  bool fullscreen_ = false;
  bool vsync_ = true;
  glm::ivec2 windowedPosition_{0};
  glm::ivec2 windowedSize_{0};
  std::unique_ptr<Platform> platform_;
};

}  // namespace fb
