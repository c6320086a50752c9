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

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kNearPlane = 0.1f;  // the renderer's

struct Box {
  std::string name;
  fb::Vec3 lo, hi;
};

bool under(const fb::SceneObject& o, const fb::SceneObject& top) {
  for (const fb::SceneObject* p = &o; p; p = p->parent())
    if (p == &top) return true;
  return false;
}

// Every shown piece of the scene but the runner's own, as a world box around it.
std::vector<Box> pieces(fb::Scene& scene, const fb::SceneObject& runner) {
  std::vector<Box> out;
  std::vector<fb::MeshRenderer*> renderers;
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy() || under(*o, runner)) continue;
    renderers.clear();
    o->getComponents(renderers);
    const fb::Mat4 m = o->localToWorld();
    for (const fb::MeshRenderer* r : renderers) {
      if (!r->isActiveAndEnabled() || r->material.color.a < 0.1f) continue;
      const fb::Vec3 half = fb::primitiveHalfExtents(r->mesh);
      fb::Vec3 extent(0.0f);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) extent[j] += std::fabs(m[i][j]) * half[i];
      out.push_back({o->name(), fb::Vec3(m[3]) - extent, fb::Vec3(m[3]) + extent});
    }
  }
  return out;
}

float distanceTo(const Box& b, fb::Vec3 p) {
  return fb::magnitude(glm::max(glm::max(b.lo - p, p - b.hi), fb::Vec3(0.0f)));
}

// The box's name when the segment from a to b passes through it.
bool crosses(const Box& box, fb::Vec3 a, fb::Vec3 b) {
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < box.lo[i] || a[i] > box.hi[i]) return false;
      continue;
    }
    float t0 = (box.lo[i] - a[i]) / d, t1 = (box.hi[i] - a[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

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
    // The runner's middle, in the camera's axes, within the field of view.
    const fb::Vec3 middle = runner.position() + fb::Vec3(0, 0.9f, 0);
    const fb::Vec3 local = fb::inverse(view.finalOrientation()) * (middle - eye);
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * fb::kDegToRad);
    if (local.z <= kNearPlane || std::fabs(local.y / local.z) > tanHalf ||
        std::fabs(local.x / local.z) > tanHalf * aspect)
      m.fault(m.outOfPicture, at + "the runner is out of the picture");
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
