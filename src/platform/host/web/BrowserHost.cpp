#include "platform/host/web/BrowserHost.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/host/web/BrowserAnalytics.h"
#include "platform/host/web/BrowserHaptics.h"
#include "platform/input/ButtonLocator.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/AnalyticsFanout.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/TraceAnalytics.h"
#include "platform/ui/Text.h"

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
    event = JSON.parse(line);
  } catch (e) {
    return;
  }
  page.events.push(event);
  if (page.events.length > 2000) page.events.splice(0, 1000);
  var state = page.state;
  switch (event.type) {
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
                        int width, int height, double pointerX, double pointerY, int held, int drawCalls,
                        int triangles), {
  var page = window.frostbeam;
  if (!page) return;
  var state = page.state;
  state.frame = frame;
  state.time = time;
  state.runner = hasRunner ? {x: x, y: y, z: z} : null;
  state.x = hasRunner ? x : null;
  state.renderScale = scale;
  state.drawing = [width, height];
  state.pointer = {x: pointerX, y: pointerY, held: !!held};
  state.drawCalls = drawCalls;
  state.triangles = triangles;
  if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
  if (page.titleShownAt === null && state.scene === 'Game') page.titleShownAt = performance.now();
  if (page.frameTimes) page.frameTimes.push(performance.now());
});
// clang-format on

// clang-format off
EM_JS(void, pageSettings, (const char* key, int length, int value), {
  var page = window.frostbeam;
  if (page) page.state.settings[UTF8ToString(key, length)] = value;
});
// clang-format on

// clang-format off
EM_JS(void, pageStartFailed, (const char* reason, int length), {
  var page = window.frostbeam;
  if (page && page.gameFailed) page.gameFailed(UTF8ToString(reason, length));
});
// clang-format on

// Questions a page may ask between frames, answered from C++ below: where a shown button
// is (in page pixels, for a finger to press it) and how an object stands.
// clang-format off
EM_JS(void, pageInstallQueries, (), {
  var page = window.frostbeam;
  if (!page) return;
  var ask = function(fn, name) {
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    var out = _malloc(32);
    stringToUTF8(name, text, size);
    var found = fn(text, out);
    var answer = found ? [HEAPF64[out >> 3], HEAPF64[(out >> 3) + 1], HEAPF64[(out >> 3) + 2],
                          HEAPF64[(out >> 3) + 3]] : null;
    _free(text);
    _free(out);
    return answer;
  };
  page.buttonCentre = function(name) {
    var centre = ask(_frostbeam_button_centre, name);
    if (!centre) return null;
    var box = Module.canvas.getBoundingClientRect();
    var drawing = page.state.drawing;
    var scale = drawing[0] / box.width;
    return {x: box.left + centre[0] / scale, y: box.top + (drawing[1] - centre[1]) / scale};
  };
  // Every button a player could press now: its object's name and the box that catches a
  // finger, in page pixels from the top left.
  page.buttons = function() {
    var text = _frostbeam_shown_buttons();
    var list = JSON.parse(UTF8ToString(text));
    var box = Module.canvas.getBoundingClientRect();
    var drawing = page.state.drawing;
    var scale = drawing[0] / box.width;
    return list.map(function(b) {
      return {name: b[0], x: box.left + b[1] / scale, y: box.top + (drawing[1] - b[2] - b[4]) / scale,
              width: b[3] / scale, height: b[4] / scale};
    });
  };
  page.text = function(name) {
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    var found = _frostbeam_text(text);
    _free(text);
    if (!found) return null;
    var answer = UTF8ToString(found);
    _free(found);
    return answer;
  };
  page.object = function(name) {
    var found = ask(_frostbeam_object, name);
    return found ? {shown: found[0] > 0, x: found[1], y: found[2], z: found[3]} : null;
  };
});
// clang-format on

}  // namespace
}  // namespace fb

extern "C" {

// The centre of the shown button on the object of that name, in drawing pixels with y up.
EMSCRIPTEN_KEEPALIVE int frostbeam_button_centre(const char* name, double* out) {
  if (!fb::Engine::hasCurrent()) return 0;
  const fb::ButtonLocator* buttons = fb::Engine::current().buttonLocator();
  fb::Vec2 centre{0.0f};
  if (buttons == nullptr || !buttons->shownButtonCentre(name, centre)) return 0;
  out[0] = centre.x;
  out[1] = centre.y;
  return 1;
}

// The shown buttons as JSON, [[name, x, y, width, height], ...] in drawing pixels with y up;
// the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* frostbeam_shown_buttons() {
  static std::string text;
  text = "[";
  if (fb::Engine::hasCurrent()) {
    if (const fb::ButtonLocator* buttons = fb::Engine::current().buttonLocator()) {
      buttons->forEachShownButton([](std::string_view name, fb::Vec2 corner, fb::Vec2 size) {
        if (text.size() > 1) text += ",";
        text += "[\"";
        for (const char c : name) {
          if (c == '"' || c == '\\') text += '\\';
          if (static_cast<unsigned char>(c) >= 0x20) text += c;
        }
        text += "\"," + std::to_string(corner.x) + "," + std::to_string(corner.y) + "," + std::to_string(size.x) + "," +
                std::to_string(size.y) + "]";
      });
    }
  }
  text += "]";
  return text.c_str();
}

// Whether the object of that name is shown, and its place in the world.
EMSCRIPTEN_KEEPALIVE int frostbeam_object(const char* name, double* out) {
  if (!fb::Engine::hasCurrent() || !fb::Engine::current().hasScene()) return 0;
  const fb::SceneObject* object = fb::Engine::current().scene().find(name, true);
  if (object == nullptr) return 0;
  const fb::Vec3 at = object->position();
  out[0] = object->activeInHierarchy() ? 1.0 : 0.0;
  out[1] = at.x;
  out[2] = at.y;
  out[3] = at.z;
  return 1;
}

// What the label on the object of that name shows, in a malloc'd string; null without one.
EMSCRIPTEN_KEEPALIVE char* frostbeam_text(const char* name) {
  if (!fb::Engine::hasCurrent() || !fb::Engine::current().hasScene()) return nullptr;
  const fb::SceneObject* object = fb::Engine::current().scene().find(name, true);
  const fb::Text* label = object ? object->getComponent<fb::Text>() : nullptr;
  if (label == nullptr) return nullptr;
  char* out = static_cast<char*>(std::malloc(label->text.size() + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, label->text.c_str(), label->text.size() + 1);
  return out;
}

}  // extern "C"

namespace fb {

BrowserHost::BrowserHost(Engine& engine) : engine_(engine) {}

BrowserHost::~BrowserHost() { engine_.trace().setTap({}); }

void BrowserHost::install() {
  engine_.setHaptics(std::make_unique<BrowserHaptics>());
  auto analytics = std::make_unique<AnalyticsFanout>();
  analytics->add(std::make_unique<TraceAnalytics>(engine_.trace()));
  analytics->add(std::make_unique<BrowserAnalytics>());
  engine_.setAnalytics(std::move(analytics));
  engine_.trace().setTap([](std::string_view line) { pageTraceLine(line.data(), static_cast<int>(line.size())); });
  pageInstallQueries();
  // What was stored before this visit, so the page knows it before the first write.
  for (const auto& [key, value] : engine_.settings().all()) {
    pageSettings(key.data(), static_cast<int>(key.size()), value);
  }
}

void BrowserHost::reportStartFailure(const std::string& reason) {
  pageStartFailed(reason.data(), static_cast<int>(reason.size()));
}

SceneObject* BrowserHost::runner() {
  if (!engine_.hasScene()) return nullptr;
  const void* scene = &engine_.scene();
  if (scene != runnerScene_ || !runner_) {
    runnerScene_ = scene;
    runner_ = engine_.scene().find(kRunnerName);
  }
  return runner_.get();
}

void BrowserHost::publishFrame(glm::ivec2 drawingSize, glm::ivec2 pageSize, const RenderStats& drawn) {
  const SceneObject* character = runner();
  const Vec3 at = character != nullptr ? character->position() : Vec3(0.0f);
  const PointerState& pointer = engine_.input().pointer();
  const double scale = pageSize.x > 0 ? static_cast<double>(drawingSize.x) / pageSize.x : 1.0;
  pageFrame(static_cast<int>(engine_.frameIndex()), engine_.elapsedTime(), character != nullptr ? 1 : 0, at.x, at.y,
            at.z, scale, drawingSize.x, drawingSize.y, pointer.position.x, pointer.position.y, pointer.held ? 1 : 0,
            drawn.drawCalls, drawn.triangles);
}

}  // namespace fb
