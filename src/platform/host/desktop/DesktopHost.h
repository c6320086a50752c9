#pragma once

#include "platform/host/FrameLimiter.h"
#include "platform/host/Host.h"

namespace fb {

// The desktop's host: the renderer as it chooses, the game's own frame rate held by vertical
// sync or by sleeping, and a plain loop of frames.
class DesktopHost final : public Host {
 public:
  explicit DesktopHost(Engine& engine) : engine_(engine) {}

  void configureRenderer(RendererDef&) const override {}
  void started() override {}
  void startFailed(const std::string&) override {}
  void frameDone(glm::ivec2, glm::ivec2, const RenderStats&) override {}
  void pace(Window& window) override;
  int run(FrameDriver& game) override;

 private:
  Engine& engine_;
  FrameLimiter limiter_{0.0};
  int cap_ = 0;
};

}  // namespace fb
