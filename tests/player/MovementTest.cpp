/*
 * Measures how far a runner moves in one second of simulated play, which makes the distance equal
 * to its speed. The runner is built in the test and reads its flags from the fixture's player, so
 * that link is set before the runner is brought to life. One test varies the flags, the other
 * turns and scales the runner and changes the game state.
 */
#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "player/Movement.h"
#include "player/Player.h"

namespace {

using playertest::PlayerTestScene;

struct SpeedCase {
  const char* name;
  bool lava, morgoh, mos, mos_01, shoot;
  float expected;  // units per second
};

class MovementSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

// speed 4, run 6, skate 9, lava 2: each flag combination picks one, first match winning.
TEST_P(MovementSpeedTest, ChoosesTheSpeedFromThePlayerFlags) {
  const SpeedCase c = GetParam();
  PlayerTestScene s("PlayerScene.json");
  fb::SceneObject& runner = s.scene().createObject("Runner");
  auto* move = runner.addComponent<Movement>();
  move->speed = 4.0f;
  move->run_speed = 6;
  move->mos_speed_01 = 9;
  move->lava_speed = 2.0f;
  move->player = &s.expectComponent<Player>("Player");
  s.scene().bringToLife(runner);
  s.frames(1);
  s.play();

  Player& p = s.expectComponent<Player>("Player");
  p.lava = c.lava;
  p.morgoh = c.morgoh;
  p.mos = c.mos;
  p.mos_01 = c.mos_01;
  p.shoot = c.shoot;
  // morgoh would clear itself; keep it for the whole second.
  p.DesDuration = 10.0f;
  s.frames(4, 0.25);
  EXPECT_NEAR(runner.position().z, c.expected, 1e-4f);
  EXPECT_FLOAT_EQ(runner.position().x, 0.0f);
}

// The rows show the precedence: lava beats the rest, morgoh stops the runner even while skating,
// mos stops it even while firing, skating beats firing, and firing is slower than the plain run.
INSTANTIATE_TEST_SUITE_P(Flags, MovementSpeedTest,
                         ::testing::Values(SpeedCase{"Running", false, false, false, false, false, 6.0f},
                                           SpeedCase{"Firing", false, false, false, false, true, 4.0f},
                                           SpeedCase{"SkatingOverridesFiring", false, false, false, true, true, 9.0f},
                                           SpeedCase{"BlockedStops", false, true, false, true, true, 0.0f},
                                           SpeedCase{"CarriedByLavaStops", false, false, true, false, true, 0.0f},
                                           SpeedCase{"LavaOverridesEverything", true, true, true, true, true, 2.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MovementTest, MovesOnlyInPlayAlongItsOwnForwardWhateverItsScale) {
  PlayerTestScene s("PlayerScene.json");
  fb::SceneObject& runner = s.scene().createObject("Runner");
  runner.setEulerAngles(fb::Vec3(0.0f, 90.0f, 0.0f));
  // If the step were scaled too, the runner would cover 15 units in the second of play below and
  // not 5.
  runner.setLocalScale(fb::Vec3(3.0f));
  auto* move = runner.addComponent<Movement>();
  move->run_speed = 5;
  move->player = &s.expectComponent<Player>("Player");
  s.scene().bringToLife(runner);

  s.frames(10);
  EXPECT_EQ(runner.position(), fb::Vec3(0.0f));  // title screen: no run yet

  s.play();
  s.frames(2, 0.5);
  // A yaw of 90 degrees turns forward to +x.
  EXPECT_NEAR(runner.position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(runner.position().z, 0.0f, 1e-4f);

  // A further second in GameOver must add nothing to the 5 units.
  s.game().gameState = GameState::GameOver;
  s.frames(2, 0.5);
  EXPECT_NEAR(runner.position().x, 5.0f, 1e-4f);
}

}  // namespace
