#pragma once
// An engine with the game's types and an empty scene to build small arrangements in code.

#include <string>

#include "support/EngineHarness.h"

namespace screens_test {

struct CodeScene : testsupport::EngineHarness {
  explicit CodeScene(uint64_t seed = 5) : EngineHarness(testsupport::HarnessOptions("", seed)) {
    engine->startEmptyScene("Test");
  }
  // A new object, not yet live: add components, then live().
  fb::SceneObject& make(const std::string& name, fb::Vec3 position = fb::Vec3(0.0f)) {
    fb::SceneObject& o = scene().createObject(name);
    o.setLocalPosition(position);
    return o;
  }
  void live(fb::SceneObject& o) { scene().bringToLife(o); }
};

}  // namespace screens_test
