/*
 * Drives a whole engine from scene data and checks the sounds it starts and stops through its
 * trace file. The trace is opened and both clips are added before the scene loads, so the sources
 * can find their sounds by name. One object sounds on being shown, one loops until it is hidden or
 * destroyed, and one sounds on a call to Play. The count of playing sounds is checked between
 * frames, and the order of events is checked at the end from the trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/sound/SoundSource.h"
#include "support/EngineHarness.h"
#include "support/TestFiles.h"

namespace {

// Sounds placed in scene data: one that plays when shown, a loop that stops with its object,
// and one that waits to be played.
constexpr const char* kScene = R"({ "objects": [
  { "id": "chime", "name": "Chime", "active": false,
    "components": [ { "type": "SoundSource", "sound": "Chime", "pitch": 1.5 } ] },
  { "id": "wind", "name": "Wind", "active": false,
    "components": [ { "type": "SoundSource", "sound": "Wind", "loop": true, "volume": 0.5 } ] },
  { "id": "bell", "name": "Bell",
    "components": [ { "type": "SoundSource", "sound": "Chime", "playOnShow": false, "placed": false } ] } ] })";

// 500 samples at a rate of 1000 last half a second, far longer than the frames of 1/60 s run here,
// so no sound ends by itself before the counts are checked.
fb::SoundClip clip(const std::string& name) {
  fb::SoundClip c;
  c.name = name;
  c.sampleRate = 1000;
  c.samples.assign(500, 0);
  return c;
}

TEST(SoundSourceTest, SceneDataPlaysSoundsByNameAndLoopsEndWithTheirObject) {
  testsupport::TempDir dir;
  testsupport::EngineHarness h(testsupport::HarnessOptions::engineOnly());
  fb::Engine& engine = h.e();
  ASSERT_TRUE(engine.trace().open(dir.file("t.jsonl")));
  engine.audio().add(clip("Chime"));
  engine.audio().add(clip("Wind"));
  ASSERT_TRUE(h.loadSceneText(kScene, "sounds.json", "Sounds"));
  fb::Scene& scene = engine.scene();
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(engine.audio().playingCount(), 0) << "hidden and waiting sources stay quiet";

  // The two hidden objects are looked up with true, while Bell is active and is found without it.
  // The order of these three calls is the order of the first three trace lines.
  scene.find("Chime", true)->setActive(true);
  scene.find("Wind", true)->setActive(true);
  scene.find("Bell")->getComponent<fb::SoundSource>()->Play();
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(engine.audio().playingCount(), 3);
  scene.find("Wind", true)->setActive(false);
  scene.find("Wind", true)->setActive(true);  // shown again: its loop again
  scene.destroy(*scene.find("Wind", true));
  engine.frame(1.0 / 60.0);

  std::vector<std::string> events;
  // Whatever stands before "type" is cut off, so the comparison rests on the event alone. A line
  // without "type" would make substr throw.
  for (const std::string& line : testsupport::readLines(dir.file("t.jsonl")))
    events.push_back(line.substr(line.find("\"type\"")));
  const std::vector<std::string> want = {
      R"("type":"sound","name":"Chime","bus":"effects","pitch":1.5})",
      R"("type":"sound","name":"Wind","bus":"effects","pitch":1})",
      R"("type":"sound","name":"Chime","bus":"effects","pitch":1})",
      R"("type":"soundStop","name":"Wind","bus":"effects"})",
      R"("type":"sound","name":"Wind","bus":"effects","pitch":1})",
      R"("type":"soundStop","name":"Wind","bus":"effects"})",
  };
  EXPECT_EQ(events, want);
}

}  // namespace
