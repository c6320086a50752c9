// The component that docs/components.md writes from nothing, built and run as the guide
// shows it: two files, one line that lists it, a small scene, a headless run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Beacon.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineHarness.h"
#include "support/TestFiles.h"

namespace {

using testsupport::readFile;

// The engine alone on the tutorial's data, with none of the game's types: the guide's
// component is all there is.
struct Tutorial : testsupport::EngineHarness {
  Tutorial() : EngineHarness(testsupport::HarnessOptions::engineOnly("tutorial/fixtures")) {
    engine->types().add<Beacon>();
  }
};

TEST(Tutorial, TheBeaconBlinksItsLampThenLeavesItsMarker) {
  Tutorial t;
  t.recordLog();
  fb::Engine& engine = t.e();
  ASSERT_TRUE(engine.startWithScene("Beacon")) << engine.fatalError();
  const fb::SceneObject* lamp = engine.scene().find("Lamp", true);
  ASSERT_NE(lamp, nullptr);
  // Two flashes of 0.25 s on and 0.25 s off: the lamp's state at each quarter second.
  std::vector<bool> shown;
  for (int frame = 0; frame < 75; ++frame) {
    engine.frame(1.0 / 60.0);
    if (frame % 15 == 7) shown.push_back(lamp->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(t.log.texts(), std::vector<std::string>{"Beacon: 2 flashes"});
  const fb::SceneObject* marker = engine.scene().find("Marker");
  ASSERT_NE(marker, nullptr) << "the marker is left behind";
  EXPECT_EQ(marker->position(), fb::Vec3(2.0f, 0.0f, 10.0f));
}

TEST(Tutorial, AnIntervalOutsideItsRangeIsRefusedWithItsPlace) {
  Tutorial t;
  fb::Engine& engine = t.e();
  std::string error;
  auto data = fb::SceneData::parseText(R"({ "objects": [ { "id": "b", "components": [
    { "type": "Beacon", "interval": 0 } ] } ] })",
                                       "data/levels/level_09.json", error);
  ASSERT_TRUE(data) << error;
  std::vector<fb::SceneObject*> roots;
  EXPECT_FALSE(data->build(engine, engine.startEmptyScene("Level"), roots, error));
  EXPECT_EQ(error, "data/levels/level_09.json: objects[0].components[0].interval: expected a number from 0.05 to 60");
}

TEST(Tutorial, TheGuideShowsExactlyTheCodeThatIsBuilt) {
  const std::string guide = readFile(FROSTBEAM_TEST_DIR "/../docs/components.md");
  for (const char* file : {"Beacon.h", "Beacon.cpp"}) {
    const std::string code = readFile(std::string(FROSTBEAM_TEST_DIR "/tutorial/") + file);
    ASSERT_FALSE(code.empty()) << file;
    EXPECT_NE(guide.find("```cpp\n// tests/tutorial/" + std::string(file) + "\n" + code + "```"), std::string::npos)
        << file << " is not in docs/components.md as it is built";
  }
}

}  // namespace
