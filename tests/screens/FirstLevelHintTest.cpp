// The shipped first level as a new player meets it: the arrow over the first box and the
// line of advice on the HUD teach, but neither may ever lie over the runner on the screen,
// however the run goes (straight on, halted and knocked back by the box, or killed by it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/HUDPanel.h"
#include "core/HomePanel.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "player/Player.h"
#include "support/EngineHarness.h"

namespace {

struct ScreenBox {
  fb::Vec2 min{1e9f};
  fb::Vec2 max{-1e9f};
  bool empty() const { return min.x > max.x; }
  void add(fb::Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool overlaps(const ScreenBox& o) const {
    return !empty() && !o.empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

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

  // Where a world point lands on the screen, in pixels with y up; false behind the camera.
  bool project(fb::Vec3 world, fb::Vec2& out) const {
    const fb::CameraState& view = engine->system<fb::GraphicsSystem>()->view();
    const fb::Vec3 local = fb::rotate(fb::inverse(view.finalOrientation()), world - view.finalPosition());
    if (local.z <= 0.05f) return false;
    const float w = static_cast<float>(engine->config().screenWidth);
    const float h = static_cast<float>(engine->config().screenHeight);
    const float focal = 0.5f * h / std::tan(glm::radians(0.5f * view.fieldOfView));
    out = fb::Vec2(0.5f * w + focal * local.x / local.z, 0.5f * h + focal * local.y / local.z);
    return true;
  }

  // The screen bounds of every shown mesh under an object (a primitive fills the unit cube).
  ScreenBox meshesOnScreen(const fb::SceneObject& root) const {
    ScreenBox box;
    std::vector<fb::MeshRenderer*> meshes;
    root.getComponentsInChildren(meshes);
    for (const fb::MeshRenderer* mesh : meshes) {
      if (!mesh->isActiveAndEnabled()) continue;
      const fb::Mat4 world = mesh->object().localToWorld();
      for (int corner = 0; corner < 8; ++corner) {
        const fb::Vec3 c((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        fb::Vec2 p;
        if (project(fb::Vec3(world * glm::vec4(c, 1.0f)), p)) box.add(p);
      }
    }
    return box;
  }

  static ScreenBox widgetOnScreen(const fb::SceneObject& widget) {
    const fb::RectTransform::Rect r = fb::RectTransform::screenRectOf(widget);
    ScreenBox box;
    box.add(r.min());
    box.add(r.max());
    return box;
  }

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
