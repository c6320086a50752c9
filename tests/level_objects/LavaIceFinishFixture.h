#pragma once
// Shared by the lava, ice and finish tests: the engine on the small fixture scene beside
// these tests (game manager with its managers, five plain panels, two camera rigs, a
// character on the ground), with haptics and log lines recorded.

#include <string>

#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "presentation/HapticKind.h"
#include "support/EngineHarness.h"

namespace lif_test {

using testsupport::kFrame;

// Where templates come from: the small ones beside these tests, or the game's own.
enum class Templates { Fixtures, Game };

class Fixture : public testsupport::EngineHarness {
 public:
  explicit Fixture(Templates templates = Templates::Fixtures) : EngineHarness(options(templates)) {
    recordHaptics();
    recordLog();
    // The fixture scene is read from beside the tests whatever the templates' data root.
    started = loadScene("level_objects/fixtures/scenes/LavaIceFinish.json", "LavaIceFinish");
  }

  fb::SceneObject& character() { return *object("Character"); }
  Player& player() { return *character().getComponent<Player>(); }
  fb::Rigidbody& body() { return *character().getComponent<fb::Rigidbody>(); }

  bool started = false;

 private:
  static testsupport::HarnessOptions options(Templates templates) {
    testsupport::HarnessOptions o;
    if (templates == Templates::Fixtures) o.dataRoot = "level_objects/fixtures";
    return o;
  }
};

}  // namespace lif_test
