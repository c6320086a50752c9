#pragma once
// One level played from its start as a designer's run plays it (the game scene, that level
// spawned whatever the progress says, the title skipped), by a player the caller supplies,
// until the runner finishes, dies or the time runs out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "progress/LevelManager.h"
#include "support/EngineHarness.h"

namespace testsupport {

// The part of the track a runner can stand on, in world x and z.
struct Span {
  float minX, maxX, minZ, maxZ;
  bool holds(fb::Vec3 p, float margin = 0.0f) const {
    return p.x >= minX - margin && p.x <= maxX + margin && p.z >= minZ - margin && p.z <= maxZ + margin;
  }
};

inline bool onGround(const std::vector<Span>& ground, fb::Vec3 p, float margin = 0.0f) {
  for (const Span& s : ground)
    if (s.holds(p, margin)) return true;
  return false;
}

// Every box collider under `root` tagged "Ground", in world axes.
inline std::vector<Span> groundOf(fb::SceneObject& root) {
  std::vector<Span> out;
  std::vector<fb::BoxCollider*> boxes;
  root.getComponentsInChildren(boxes);
  for (fb::BoxCollider* box : boxes) {
    fb::SceneObject& o = box->object();
    if (!o.compareTag("Ground") || box->isTrigger) continue;
    const fb::Vec3 half = o.lossyScale() * box->size * 0.5f;
    const fb::Vec3 c = o.transformPoint(box->center);
    out.push_back({c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z});
  }
  return out;
}

enum class RunEnd { Won, Died, OutOfTime };

inline const char* runEndName(RunEnd end) {
  switch (end) {
    case RunEnd::Won:
      return "won";
    case RunEnd::Died:
      return "died";
    case RunEnd::OutOfTime:
      return "ran out of time";
  }
  return "";
}

class LevelRun : public EngineHarness {
 public:
  LevelRun(const std::string& levelPath, uint64_t seed) : EngineHarness(HarnessOptions("", seed)) {
    LevelManager::PlayOnly(levelPath);
    started = engine->loadBuildList() && engine->startWithScene(engine->buildList()[0]);
  }
  ~LevelRun() { LevelManager::PlayOnly(""); }

  // Plays frames: `beforeFrame()` feeds the player's hand, `duringPlay(game)` sees every
  // frame of play after it. Returns how the run ended; `playFrames` counts the frames of play.
  template <class BeforeFrame, class DuringPlay>
  RunEnd play(BeforeFrame beforeFrame, DuringPlay duringPlay, double seconds = 150.0) {
    bool playing = false;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      beforeFrame();
      engine->frame(kFrame);
      GameManager* game = GameManager::Instance();
      if (!game || !game->player) continue;
      const GameState state = game->gameState;
      if (state == GameState::Completed) return RunEnd::Won;
      if (state == GameState::GameOver || (playing && game->player->die)) return RunEnd::Died;
      if (state != GameState::Play) continue;
      playing = true;
      ++playFrames;
      duringPlay(*game);
    }
    return RunEnd::OutOfTime;
  }

  bool started = false;
  int playFrames = 0;
};

}  // namespace testsupport
