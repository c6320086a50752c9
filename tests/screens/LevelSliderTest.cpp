// The HUD's progress bar: straight-line distances to the finish line, measured once.

#include <gtest/gtest.h>

#include "CodeSceneSupport.h"
#include "core/GameManager.h"
#include "platform/ui/Image.h"
#include "progress/LevelSlider.h"

namespace {

using screens_test::CodeScene;

// Builds a small scene by hand and checks the bar's fill against the runner's distance to the
// finish. Each object's fields are set before it goes live, and the bar comes last, so the slider
// wakes with its runner, image and target in place. The tests then move the runner, step frames
// and read the fill back.
struct Bar {
  explicit Bar(bool withFinish, fb::Vec3 runnerAt = fb::Vec3(0.0f)) {
    fb::SceneObject& gmObject = s.make("GameManager");
    game = gmObject.addComponent<GameManager>();
    s.live(gmObject);
    runner = &s.make("Runner", runnerAt);
    s.live(*runner);
    if (withFinish) {
      finish = &s.make("Finish", fb::Vec3(0, 0, 100));
      s.live(*finish);
      game->target = finish;
    }
    fb::SceneObject& barObject = s.make("Bar");
    fill = barObject.addComponent<fb::Image>();
    // Differs from every fill the cases expect, so an unwritten bar can be told from a computed
    // one.
    fill->fillAmount = 0.3f;  // as the scene gives it
    slider = barObject.addComponent<LevelSlider>();
    slider->player = runner;
    slider->fill = fill;
    s.live(barObject);
  }
  CodeScene s;
  GameManager* game = nullptr;
  fb::SceneObject* runner = nullptr;
  fb::SceneObject* finish = nullptr;
  fb::Image* fill = nullptr;
  LevelSlider* slider = nullptr;
};

TEST(LevelSlider, FillsWithTheStraightDistanceCoveredOnlyWhilePlaying) {
  Bar b(true);
  // Lets the full distance, 100, be measured from z = 0 before the runner moves.
  b.s.frames(3);
  // Measured already, but the bar keeps the scene's value before the run starts.
  b.runner->setPosition(fb::Vec3(0, 0, 50));
  b.s.frames(1);
  EXPECT_FLOAT_EQ(b.fill->fillAmount, 0.3f);

  b.game->SetState(GameState::Play);
  struct Case {
    fb::Vec3 at;
    float fill;
  };
  // Expected fill is 1 - distance left / 100, floored at 0: (60, 0, 100) is 60 to the side, giving
  // 0.4, and z = 250 is 150 past the line, giving 0.
  const Case cases[] = {
      {{0, 0, 0}, 0.0f},    {{0, 0, 50}, 0.5f},  {{0, 0, 100}, 1.0f}, {{0, 0, 75}, 0.75f},
      {{60, 0, 100}, 0.4f}, {{0, 0, -20}, 0.0f}, {{0, 0, 250}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
    b.runner->setPosition(c.at);
    b.s.frames(1);
    EXPECT_NEAR(b.fill->fillAmount, c.fill, 1e-5f);
  }

  // After the run the bar holds its last value.
  b.runner->setPosition(fb::Vec3(0, 0, 50));
  // This frame still plays and stores 0.5; following the later move to z = 90 would give 0.9.
  b.s.frames(1);
  b.game->SetState(GameState::GameOver);
  b.runner->setPosition(fb::Vec3(0, 0, 90));
  b.s.frames(1);
  EXPECT_NEAR(b.fill->fillAmount, 0.5f, 1e-5f);
}

TEST(LevelSlider, WithoutAFinishLineTheBarNeverMoves) {
  Bar b(false);
  b.game->SetState(GameState::Play);
  b.runner->setPosition(fb::Vec3(0, 0, 50));
  b.s.frames(3);
  EXPECT_FLOAT_EQ(b.fill->fillAmount, 0.3f);
  EXPECT_EQ(b.slider->Progress(), 0.0f);
}

// The measured distance is 0 here, so a plain division could give NaN, which fails the equality
// checks.
TEST(LevelSlider, AStartOnTheFinishLineShowsNothing) {
  Bar b(true, fb::Vec3(0, 0, 100));
  b.game->SetState(GameState::Play);
  b.s.frames(1);
  EXPECT_EQ(b.fill->fillAmount, 0.0f);
  b.runner->setPosition(fb::Vec3(0, 0, 40));
  b.s.frames(1);
  EXPECT_EQ(b.fill->fillAmount, 0.0f);
}

}  // namespace
