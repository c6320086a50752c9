#pragma once
#include <string>

#include "platform/EngineInternal.h"
#include "platform/math/Math.h"

struct GLFWwindow;

namespace fb {
struct PointerState;
}  // namespace fb

// Dear ImGui drawn over the game's own picture in the game's window: Debian's library with
// its GLFW and OpenGL 3 backends. The mouse it sees is the game's pointer (the window's
// button, or an input script's), so a scripted session presses the same panels a designer
// does; keys, the wheel and typed text come from the window.
class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // After the window and its GL context; the panels' text in the given font (none: ImGui's
  // own). False when the backends refuse the window or its context.
  bool init(GLFWwindow* window, const std::string& fontPath, float fontSize);
  void shutdown();

  // Starts a frame of panels. `pointer` is in framebuffer pixels with y up, as the game
  // reads it.
  void beginFrame(const fb::PointerState& pointer, int framebufferHeight);
  // Draws the frame's panels over whatever the renderer drew.
  void render();

  // The pointer is over a panel (or dragging one): the level under it is not the target.
  bool wantsPointer() const;
  // A text field has the keys: the editor's shortcuts stand aside.
  bool wantsKeys() const;

 private:
  bool ready_ = false;
  bool glReady_ = false;
  bool glfwReady_ = false;
};
