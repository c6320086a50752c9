/*
 * Mirrors the running game into an object on the web page and gives the engine its browser haptics
 * and analytics. Trace lines arrive through a tap as they are written, while publishFrame() sends
 * the frame's numbers and the runner's position. The script functions do nothing while the page
 * object is absent, so it must exist before install() for the stored settings to reach it.
 */
#include "platform/web/BrowserHost.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/services/AnalyticsFanout.h"
#include "platform/services/TraceAnalytics.h"
#include "platform/web/BrowserAnalytics.h"
#include "platform/web/BrowserHaptics.h"

namespace fb {
namespace {

// The character carries this name and tag in the game scene.
constexpr const char* kRunnerName = "Player";

// clang-format off
EM_JS(void, pageTraceLine, (const char* text, int length), {
  var page = window.frostbeam;
  if (!page) return;
  var line = UTF8ToString(text, length);
  var event;
  try {
    // A line that is not valid JSON is dropped whole. The event list is trimmed in blocks: the
    // 2001st event removes the oldest 1000 and leaves 1001.
    event = JSON.parse(line);
  } catch (e) {
    return;
  }
  page.events.push(event);
  if (page.events.length > 2000) page.events.splice(0, 1000);
  var state = page.state;
  switch (event.type) {
    // These types also update the page's current state; others are only kept in the list.
    case 'scene':
      state.scene = event.name;
      break;
    case 'state':
      state.state = event.state;
      break;
    case 'panel':
      state.panels[event.panel] = event.shown;
      break;
    case 'setting':
      state.settings[event.key] = event.value;
      break;
  }
});
// clang-format on

// clang-format off
EM_JS(void, pageFrame, (int frame, double time, int hasRunner, double x, double y, double z, double scale,
                        int width, int height), {
  var page = window.frostbeam;
  if (!page) return;
  var state = page.state;
  state.frame = frame;
  state.time = time;
  state.runner = hasRunner ? {x: x, y: y, z: z} : null;
  state.x = hasRunner ? x : null;
  state.renderScale = scale;
  state.drawing = [width, height];
  if (page.titleShownAt === null && state.scene === 'Game') page.titleShownAt = performance.now();
});
// clang-format on

// clang-format off
EM_JS(void, pageSettings, (const char* key, int length, int value), {
  var page = window.frostbeam;
  if (page) page.state.settings[UTF8ToString(key, length)] = value;
});
// clang-format on

}  // namespace

BrowserHost::BrowserHost(Engine& engine) : engine_(engine) {}

// Uses the engine, so the host must be destroyed first.
BrowserHost::~BrowserHost() { engine_.trace().setTap({}); }

void BrowserHost::install() {
  engine_.setHaptics(std::make_unique<BrowserHaptics>());
  auto analytics = std::make_unique<AnalyticsFanout>();
  analytics->add(std::make_unique<TraceAnalytics>(engine_.trace()));
  analytics->add(std::make_unique<BrowserAnalytics>());
  engine_.setAnalytics(std::move(analytics));
  // The view need not end in a zero, so its length goes along; the script makes its own string
  // before returning.
  engine_.trace().setTap([](std::string_view line) { pageTraceLine(line.data(), static_cast<int>(line.size())); });
  // What was stored before this visit, so the page knows it before the first write.
  for (const auto& [key, value] : engine_.settings().all()) {
    pageSettings(key.data(), static_cast<int>(key.size()), value);
  }
}

// Searches by name only when the scene's address changes or the cached reference is empty, so a
// scene without the character is searched on each call.
SceneObject* BrowserHost::runner() {
  if (!engine_.hasScene()) return nullptr;
  const void* scene = &engine_.scene();
  if (scene != runnerScene_ || !runner_) {
    runnerScene_ = scene;
    runner_ = engine_.scene().find(kRunnerName);
  }
  return runner_.get();
}

void BrowserHost::publishFrame(glm::ivec2 drawingSize, glm::ivec2 pageSize) {
  const SceneObject* character = runner();
  const Vec3 at = character != nullptr ? character->position() : Vec3(0.0f);
  // A drawing 1600 wide on a page 800 wide gives 2; a page width of 0 gives 1 instead of a
  // division by zero.
  const double scale = pageSize.x > 0 ? static_cast<double>(drawingSize.x) / pageSize.x : 1.0;
  // Without a runner the zero position is ignored, and the page stores null.
  pageFrame(static_cast<int>(engine_.frameIndex()), engine_.elapsedTime(), character != nullptr ? 1 : 0, at.x, at.y,
            at.z, scale, drawingSize.x, drawingSize.y);
}

}  // namespace fb
