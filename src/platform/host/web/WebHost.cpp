#include "platform/host/web/WebHost.h"

#include <emscripten/emscripten.h>

#include "platform/host/FrameDriver.h"
#include "platform/host/web/BrowserHost.h"
#include "platform/loop/Engine.h"
#include "platform/render/Renderer.h"

namespace fb {

// The atlas is made at start-up, and a browser makes its distance fields a few times slower
// than the desktop; a smaller base still scales cleanly up to the titles.
constexpr float kPageFontBaseSize = 36.0f;

std::unique_ptr<Host> Host::create(Engine& engine) { return std::make_unique<WebHost>(engine); }

WebHost::WebHost(Engine& engine) : engine_(engine) {}

WebHost::~WebHost() = default;

void WebHost::configureRenderer(RendererDef& def) const {
  // A phone's pixel ratio smooths the edges already; a multisampled target would add a
  // resolve to every frame, which a browser's software rasteriser cannot afford (and WebGL
  // hides which rasteriser it is).
  def.samples = 0;
  def.fontBaseSize = kPageFontBaseSize;
}

void WebHost::started() {
  page_ = std::make_unique<BrowserHost>(engine_);
  page_->install();
}

// The page's own check found WebGL 2, yet the game could not draw: the page must not stay
// blank.
void WebHost::startFailed(const std::string& reason) { BrowserHost::reportStartFailure(reason); }

void WebHost::frameDone(glm::ivec2 drawingSize, glm::ivec2 pageSize, const RenderStats& drawn) {
  page_->publishFrame(drawingSize, pageSize, drawn);
}

// One animation frame of the page. Displays faster than the game's cap still get the game's
// rate: the pacer leaves out the frames that come between the game's.
void WebHost::animationFrame(void* self) {
  auto* host = static_cast<WebHost*>(self);
  const double now = emscripten_get_now();
  if (!host->pacer_.take(now, host->engine_.targetFrameRate())) return;
  const bool going = host->game_->step();
  // The processor's share of the frame, for the page's benchmark.
  EM_ASM(
      {
        if (window.frostbeam) window.frostbeam.state.stepMilliseconds = $0;
      },
      emscripten_get_now() - now);
  if (going) return;
  host->game_->finish();
  emscripten_cancel_main_loop();
}

int WebHost::run(FrameDriver& game) {
  game_ = &game;
  // A page must not block: the browser calls each frame, and this call never returns, which
  // keeps everything on the caller's stack (the game and its engine) alive for the page's life.
  emscripten_set_main_loop_arg(animationFrame, this, 0, true);
  return 0;
}

}  // namespace fb
