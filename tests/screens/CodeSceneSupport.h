#pragma once
// An engine with the game's types and an empty scene to build small arrangements in code.

#include <memory>
#include <string>

#include "core/GameComponents.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace screens_test {

struct CodeScene {
  explicit CodeScene(uint64_t seed = 5) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.seed = seed;
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    scene = &engine->startEmptyScene("Test");
  }
  // A new object, not yet live: add components, then live().
  fb::SceneObject& make(const std::string& name, fb::Vec3 position = fb::Vec3(0.0f)) {
    fb::SceneObject& o = scene->createObject(name);
    o.setLocalPosition(position);
    return o;
  }
  void live(fb::SceneObject& o) { scene->bringToLife(o); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
  }
  std::unique_ptr<fb::Engine> engine;
  fb::Scene* scene = nullptr;
};

}  // namespace screens_test
