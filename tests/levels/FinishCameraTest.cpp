// The view after the finish line and after the chest gate, frame by frame, as a winning
// replay plays the level: the blend from the run camera to the finish camera must keep the
// runner in the picture and never take the camera into, or look through, a piece of the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "platform/data/InputScript.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "player/Player.h"
#include "progress/LevelManager.h"
#include "support/EngineHarness.h"
#include "support/ViewCheck.h"

namespace {

using testsupport::Box;
using testsupport::crosses;
using testsupport::distanceTo;
using testsupport::kNearPlane;
using testsupport::pieces;

constexpr double kFrame = 1.0 / 60.0;

struct Measure {
  int frames = 0;
  int outOfPicture = 0, inside = 0, hidden = 0;
  int hiddenRun = 0, longestHidden = 0;  // frames in a row with a piece between camera and runner
  float nearest = 1e9f;                  // the closest the camera came to a piece
  std::string first;                     // the first frame that went wrong, and how
  void fault(int& count, const std::string& what) {
    if (count++ == 0 && first.empty()) first = what;
  }
};

// Plays LEVEL with its winning replay (as the replay test does: --level LEVEL --seed 1) and
// measures the view each frame from the finish to 1.5 s after it.
Measure finishView(const std::string& level) {
  Measure m;
  const testsupport::HarnessOptions options("", 1);
  testsupport::EngineHarness harness(options);
  fb::Engine& engine = harness.e();
  std::string error;
  const std::string path = "levels/" + level + ".json";
  EXPECT_TRUE(engine.loadPrefab(path, error)) << error;
  LevelManager::PlayOnly(path);
  EXPECT_TRUE(engine.loadBuildList() && engine.startWithScene(engine.buildList()[0])) << engine.fatalError();
  auto script = fb::InputScript::load(FROSTBEAM_TEST_DIR "/replays/" + level + ".win.jsonl", error);
  EXPECT_TRUE(script) << error;
  if (!script) return m;
  const float aspect = static_cast<float>(options.screenWidth) / options.screenHeight;
  int finishedAt = -1;
  for (int frame = 0; frame < 120 * 60 && (finishedAt < 0 || frame < finishedAt + 90); ++frame) {
    if (!script->apply(engine, engine.frameIndex(), error)) break;
    engine.frame(kFrame);
    GameManager* game = GameManager::Instance();
    if (!game || !game->player) continue;
    if (finishedAt < 0 && game->gameState == GameState::Completed) finishedAt = frame;
    if (finishedAt < 0) continue;
    ++m.frames;
    const fb::CameraState& view = engine.system<fb::GraphicsSystem>()->view();
    const fb::Vec3 eye = view.finalPosition();
    const fb::SceneObject& runner = game->player->object();
    const std::string at = level + " " + std::to_string(frame - finishedAt) + " frames after the finish: ";
    const fb::Vec3 middle = runner.position() + fb::Vec3(0, 0.9f, 0);
    if (!testsupport::inPicture(view, middle, aspect)) m.fault(m.outOfPicture, at + "the runner is out of the picture");
    bool hidden = false;
    for (const Box& box : pieces(engine.scene(), runner)) {
      const float d = distanceTo(box, eye);
      m.nearest = std::min(m.nearest, d);
      if (d < kNearPlane) m.fault(m.inside, at + "the camera is inside " + box.name);
      if (!hidden && crosses(box, eye, middle - fb::normalized(middle - eye) * 0.3f)) {
        hidden = true;
        m.fault(m.hidden, at + box.name + " hides the runner");
      }
    }
    m.hiddenRun = hidden ? m.hiddenRun + 1 : 0;
    m.longestHidden = std::max(m.longestHidden, m.hiddenRun);
  }
  EXPECT_GE(finishedAt, 0) << level << ": the replay never reached the finish";
  return m;
}

TEST(FinishCamera, TheBlendToTheFinishViewKeepsTheRunnerInSightAndTheCameraOutOfTheLevel) {
  for (const char* level : {"level_01", "level_04", "bonus_01"}) {
    SCOPED_TRACE(level);
    const Measure m = finishView(level);
    EXPECT_GT(m.frames, 60);
    EXPECT_EQ(m.outOfPicture, 0) << m.first;
    EXPECT_EQ(m.inside, 0) << m.first;
    // Going round a runner who stands in an arch, a post passes between for a moment.
    EXPECT_LE(m.longestHidden, 3) << m.first;
    EXPECT_GE(m.nearest, 1.0f) << "a piece filled the picture";
    std::printf(
        "%s: %d frames measured, runner out of the picture in %d, hidden in %d (at most %d in a row), camera "
        "inside a piece in %d, nearest piece %.2f\n",
        level, m.frames, m.outOfPicture, m.hidden, m.longestHidden, m.inside, m.nearest);
  }
}

}  // namespace
