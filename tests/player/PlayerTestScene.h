#pragma once
// A headless engine with the game's types and a fixture scene from tests/player/fixtures
// (or an empty one), with log lines and haptics recorded.

#include <string>

#include "platform/input/Input.h"
#include "support/EngineHarness.h"

namespace playertest {

class PlayerTestScene : public testsupport::EngineHarness {
 public:
  static constexpr double kFrame = testsupport::kFrame;

  explicit PlayerTestScene(const std::string& fixture = "") {
    recordHaptics();
    recordLog();
    if (fixture.empty()) {
      engine->startEmptyScene("Game");
      return;
    }
    loadScene("player/fixtures/" + fixture, "Game");
  }

  fb::Input& input() { return engine->input(); }

  // The run starts; the components see it from the next frame on.
  void play() { game().SetState(GameState::Play); }
};

}  // namespace playertest
