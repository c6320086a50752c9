#pragma once

#include <memory>

#include "platform/host/AnimationFramePacer.h"
#include "platform/host/Host.h"

namespace fb {

class BrowserHost;

// The browser's host: a renderer that a phone's browser can afford, the page's services and
// its view of the game (BrowserHost), and the page's animation frames as the loop, paced to
// the game's frame rate.
class WebHost final : public Host {
 public:
  explicit WebHost(Engine& engine);
  ~WebHost() override;

  void configureRenderer(RendererDef& def) const override;
  void started() override;
  void startFailed(const std::string& reason) override;
  void frameDone(glm::ivec2 drawingSize, glm::ivec2 pageSize, const RenderStats& drawn) override;
  // The page's animation frames pace the game instead.
  void pace(Window&) override {}
  int run(FrameDriver& game) override;

 private:
  static void animationFrame(void* self);

  Engine& engine_;
  std::unique_ptr<BrowserHost> page_;
  AnimationFramePacer pacer_;
  FrameDriver* game_ = nullptr;
};

}  // namespace fb
