#pragma once
// Shared by the game-flow, progress and haptics tests: the engine on the small fixture data
// root beside these tests, and the names those tests have long used for the shared helpers.

#include <string>
#include <utility>

#include "platform/object/Component.h"
#include "support/EngineHarness.h"
#include "support/GameRun.h"
#include "support/TestFiles.h"

namespace gameflow_test {

using testsupport::DesignEvent;
using testsupport::kFrame;
using testsupport::linesWith;
using testsupport::ProgressionEvent;
using testsupport::Pulse;
using testsupport::readFile;
using testsupport::readLines;
using testsupport::runShippedGame;
using testsupport::TempDir;

// Counts how often its object was shown, so a panel that "acts" twice shows up.
class ShowProbe : public fb::Component {
 public:
  int shows = 0;
  void onShow() override { ++shows; }
};

// The fixture data root: a Game scene with the managers and five plain panels, two level
// templates; the game's types and the probe registered.
class GameFixture : public testsupport::EngineHarness {
 public:
  explicit GameFixture(std::string dataFolder = {}, uint64_t seed = 7)
      : EngineHarness(testsupport::HarnessOptions("core/fixtures", seed, std::move(dataFolder))) {
    engine->types().add<ShowProbe>("ShowProbe");
    engine->setBuildList({"Loading", "Game"});
  }

  // Opens the game scene as a running game does: from another scene, at the end of a frame,
  // so that "the next frame" is a frame of its own.
  bool openGame() {
    if (!engine->startWithScene("Loading")) return false;
    frames(1);
    engine->loadScene("Game");
    frames(1);
    return engine->scene().name() == "Game";
  }

  // Whether the object itself is switched on, whatever its parents.
  bool shown(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o != nullptr && o->activeSelf();
  }
};

}  // namespace gameflow_test
