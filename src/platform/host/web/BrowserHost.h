#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderStats.h"

namespace fb {

class Engine;

// What the page around the game sees of it, and the browser's services for it. Installs the
// browser's haptics and analytics, and keeps window.frostbeam up to date: `state` (the
// scene, the game state, the shown panels, the stored settings, the runner's place, the
// render scale, the pointer the game reads, the draw calls and triangles) from the trace's events and each frame, and
// `events`, the trace itself, for a host page or a test to read without linking against anything.
class BrowserHost {
 public:
  explicit BrowserHost(Engine& engine);
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  void install();
  // The game could not start (no drawing context after all, a shader the browser refused):
  // the page shows its message for a browser without WebGL and keeps the reason in
  // window.frostbeam.failed.
  static void reportStartFailure(const std::string& reason);
  // After each frame.
  void publishFrame(glm::ivec2 drawingSize, glm::ivec2 pageSize, const RenderStats& drawn);

 private:
  SceneObject* runner();

  Engine& engine_;
  Ref<SceneObject> runner_;
  const void* runnerScene_ = nullptr;
};

}  // namespace fb
