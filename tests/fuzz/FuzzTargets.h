#pragma once
// What each fuzz target does with one input, shared by the fuzzers (tests/fuzz/fuzz_*.cpp,
// built with clang's libFuzzer) and by the suite, which replays every input in regressions/
// through the same code in every build. An input may be refused with an error line; it
// may never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "platform/anim/AnimationData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/data/InputScript.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Templates named by an input come from the game's own data, found beside the binary as
// the game finds it; nothing is kept on disk.
inline fb::EngineConfig config() {
  fb::EngineConfig c;
  c.echoLog = false;
  return c;
}

// The engine an input runs in: made once by a fuzzer (a new one per input would cost more
// than the input), afresh for each input by the suite.
inline std::unique_ptr<fb::Engine> makeEngine(bool gameComponents) {
  auto engine = std::make_unique<fb::Engine>(config());
  if (gameComponents) registerGameComponents(*engine);
  return engine;
}

// Parses and builds the input as a scene file with every component type of the game.
inline void scene(fb::Engine& engine, const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto parsed = fb::SceneData::parseText(text(data, size), "fuzz.json", error);
  if (!parsed) return;
  fb::Scene& built = engine.startEmptyScene("Fuzz");
  std::vector<fb::SceneObject*> roots;
  parsed->build(engine, built, roots, error);
}

// Builds the input with the engine's own components, brings it to life and runs three
// frames. The game's components trust the references their level data gives them, so
// only the engine's, which must stand any data, are brought to life.
inline void sceneLive(fb::Engine& engine, const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto parsed = fb::SceneData::parseText(text(data, size), "fuzz.json", error);
  if (!parsed) return;
  fb::Scene& built = engine.startEmptyScene("Fuzz");
  std::vector<fb::SceneObject*> roots;
  if (!parsed->build(engine, built, roots, error)) return;
  built.bringToLife(roots);
  for (int frame = 0; frame < 3 && engine.fatalError().empty(); ++frame) engine.frame(1.0 / 60.0);
}

inline void animation(fb::Engine&, const std::uint8_t* data, std::size_t size) {
  fb::AnimatorController controller;
  std::string error;
  fb::AnimationData::parseText(text(data, size), "fuzz.json", controller, error);
}

inline void inputScript(fb::Engine& engine, const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = fb::InputScript::fromText(text(data, size), "fuzz.jsonl", error);
  if (!script) return;
  engine.startEmptyScene("Fuzz");
  for (int frame = 0; frame < 3; ++frame) {
    if (!script->apply(engine, engine.frameIndex(), error)) return;
    engine.frame(1.0 / 60.0);
  }
}

}  // namespace fuzz
