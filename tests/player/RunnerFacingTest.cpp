// The shipped game on the shipped levels: a held finger keeps the runner facing down the
// track through the lava block's carry and the ice slide's glide, which move its rig in
// world space rather than through the steering.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/HomePanel.h"
#include "player/Player.h"
#include "support/EngineHarness.h"

namespace {

using testsupport::kFrame;

class HeldRun : public testsupport::EngineHarness {
 public:
  explicit HeldRun(int levelIndex) {
    store({{"LevelIndex", levelIndex}, {"Level", levelIndex + 1}});
    loaded = startGame();
  }

  fb::SceneObject* rig() const { return object("Player"); }
  Player* player() const { return rig() ? rig()->getComponent<Player>() : nullptr; }
  // How far the rig faces down the track (+z): 1 straight ahead, -1 straight back.
  float facing() const { return fb::normalized(fb::Vec3(rig()->forward().x, 0.0f, rig()->forward().z)).z; }

  // Presses play, then holds a finger down from the first touch on.
  bool startHeld() {
    frames(60);
    HomePanel* home = nullptr;
    std::vector<HomePanel*> homes;
    engine->scene().findComponents<HomePanel>(homes);
    if (homes.empty()) return false;
    home = homes.front();
    home->Play();
    frames(70);
    engine->input().pointerDown(fb::Vec2(540.0f, 900.0f));
    frames(2);
    return GameManager::Instance() && GameManager::Instance()->gameState == GameState::Play;
  }

  // Runs until the runner has been carried (mos) or has skated (mos_01) and is let go again;
  // false if that never happens within the time.
  bool throughTheMove(double seconds) {
    bool moved = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      frames(1);
      Player* p = player();
      if (!p || p->die) return false;
      const bool moving = p->mos || p->mos_01;
      if (moving) moved = true;
      if (moved && !moving) return true;
    }
    return false;
  }

  bool loaded = false;
};

TEST(RunnerFacing, AHeldFingerFacesDownTheTrackAfterACarryAndASlide) {
  struct Case {
    const char* what;
    int levelIndex;  // whose first hazard is the move
  };
  for (const Case c : {Case{"lava carry", 1}, Case{"ice slide", 3}}) {
    SCOPED_TRACE(c.what);
    HeldRun run(c.levelIndex);
    ASSERT_TRUE(run.loaded);
    ASSERT_TRUE(run.startHeld());
    run.frames(30);
    EXPECT_GT(run.facing(), 0.99f) << "before";
    ASSERT_TRUE(run.throughTheMove(8.0));
    run.frames(40);
    ASSERT_FALSE(run.player()->die);
    EXPECT_GT(run.facing(), 0.99f) << "after";
  }
}

}  // namespace
