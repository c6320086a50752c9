#pragma once
// The screens' tests: the game scene of the fixture beside these tests (the managers, a
// skin manager and the four screens with their widgets), with analytics and haptics recorded.

#include <string>
#include <utility>

#include "support/EngineHarness.h"
#include "support/TestFiles.h"

namespace screens_test {

using testsupport::kFrame;
using testsupport::ProgressionEvent;
using testsupport::Pulse;

// A little more than one frame: what a timed step may come late by.
constexpr double kSlack = kFrame + 1e-6;

class ScreensFixture : public testsupport::EngineHarness {
 public:
  explicit ScreensFixture(std::string dataFolder = {}, uint64_t seed = 11)
      : EngineHarness(testsupport::HarnessOptions("screens/fixtures", seed, std::move(dataFolder))) {
    recordAnalytics();
    recordHaptics();
    engine->setBuildList({"Loading", "Game"});
  }

  // Opens the game scene from another one, at the end of a frame, as a running game does.
  // Returns the game clock at which the scene came to life.
  double openGame() {
    if (!engine->startWithScene("Loading")) return -1;
    frames(30);
    engine->loadScene("Game");
    frames(1);
    return engine->scene().name() == "Game" ? now() : -1;
  }
};

}  // namespace screens_test
