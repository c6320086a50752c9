// The shipped first level as a new player meets it: the arrow over the first box and the
// line of advice on the HUD teach, but neither may ever lie over the runner on the screen,
// however the run goes (straight on, halted and knocked back by the box, or killed by it).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/HUDPanel.h"
#include "core/HomePanel.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "player/Player.h"
#include "support/EngineHarness.h"
#include "support/ScreenProjection.h"

namespace {

using testsupport::ScreenBox;

class FirstLevel : public testsupport::EngineHarness {
 public:
  FirstLevel() { loaded = engine->loadBuildList() && engine->startWithScene("Game"); }

  bool pressPlay() {
    frames(60);
    std::vector<HomePanel*> homes;
    scene().findComponents<HomePanel>(homes);
    if (homes.empty()) return false;
    homes.front()->Play();
    frames(70);
    return true;
  }

  ScreenBox meshesOnScreen(const fb::SceneObject& root) const { return testsupport::meshesOnScreen(*engine, root); }
  static ScreenBox widgetOnScreen(const fb::SceneObject& widget) { return testsupport::widgetOnScreen(widget); }

  bool loaded = false;
};

TEST(FirstLevelHint, NeitherTheArrowNorTheAdviceEverCoversTheRunner) {
  // A finger down for `down` frames and lifted for `up`, from the first touch on: never
  // lifted runs into the box; short bursts of beam get halted and knocked back by it; long
  // ones freeze it and run on past it.
  struct Rhythm {
    const char* what;
    int down;
    int up;
  };
  for (const Rhythm r : {Rhythm{"held", 1, 0}, Rhythm{"short bursts", 40, 20}, Rhythm{"long bursts", 30, 150}}) {
    SCOPED_TRACE(r.what);
    FirstLevel game;
    ASSERT_TRUE(game.loaded) << game.engine->fatalError();
    ASSERT_TRUE(game.pressPlay());
    fb::SceneObject* arrow = game.scene().find("HintArrow", true);
    ASSERT_NE(arrow, nullptr);
    std::vector<HUDPanel*> huds;
    game.scene().findComponents<HUDPanel>(huds, true);
    ASSERT_EQ(huds.size(), 1u);
    fb::SceneObject* advice = huds.front()->tip.get();
    ASSERT_NE(advice, nullptr);

    int arrowShown = 0;
    int adviceShown = 0;
    float furthest = -1e9f;
    for (int f = 0; f < 60 * 14; ++f) {
      const int beat = r.up == 0 ? 0 : f % (r.down + r.up);
      if (beat == 0) game.engine->input().pointerDown(fb::Vec2(540.0f, 900.0f));
      if (r.up != 0 && beat == r.down) game.engine->input().pointerUp();
      game.frames(1);
      GameManager* gm = GameManager::Instance();
      ASSERT_NE(gm, nullptr);
      Player* runner = gm->player.get();
      if (!runner || runner->die || runner->finish) break;
      furthest = std::max(furthest, runner->object().position().z);
      const ScreenBox body = game.meshesOnScreen(runner->object());
      ASSERT_FALSE(body.empty());
      if (arrow->activeInHierarchy()) {
        ++arrowShown;
        EXPECT_FALSE(game.meshesOnScreen(*arrow).overlaps(body))
            << "frame " << f << ", runner at z " << runner->object().position().z;
      }
      if (advice->activeInHierarchy()) {
        ++adviceShown;
        EXPECT_FALSE(FirstLevel::widgetOnScreen(*advice).overlaps(body)) << "frame " << f;
      }
    }
    // The lesson is still given: the arrow for a while, the advice all through level 1.
    EXPECT_GT(arrowShown, 60);
    EXPECT_GT(adviceShown, 300);
    EXPECT_GT(furthest, arrow->position().z - 6.0f) << "the run never came near the box";
  }
}

}  // namespace
