#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace fb {

class Engine;
class FrameDriver;
class Window;
struct RendererDef;
struct RenderStats;

// What a desktop and a browser do differently around a windowed game: the renderer's
// settings, the services the page brings, what the page is told each frame, the pace of
// the frames and the loop that runs them. The build compiles one implementation, of
// host/desktop (DesktopHost) or host/web (WebHost), and create() makes it.
class Host {
 public:
  static std::unique_ptr<Host> create(Engine& engine);
  virtual ~Host() = default;

  // Settles what this host's drawing can afford, before the renderer starts.
  virtual void configureRenderer(RendererDef& def) const = 0;
  // The window and the renderer are up: the host's own services go in.
  virtual void started() = 0;
  // The game could not start (no window, no way to draw in it): the reason, for whoever
  // shows the game.
  virtual void startFailed(const std::string& reason) = 0;
  // After each frame the game ran, with what it drew.
  virtual void frameDone(glm::ivec2 drawingSize, glm::ivec2 pageSize, const RenderStats& drawn) = 0;
  // Holds the game to its frame rate at the end of a frame it ran.
  virtual void pace(Window& window) = 0;
  // Runs frames until the game is over; returns the game's exit status.
  virtual int run(FrameDriver& game) = 0;
};

}  // namespace fb
