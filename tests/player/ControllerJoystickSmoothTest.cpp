#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "core/HUDPanel.h"
#include "platform/ui/Joystick.h"
#include "player/ControllerJoystickSmooth.h"

namespace {

using playertest::PlayerTestScene;

constexpr double kStep = 0.02;  // one physics step a frame
const fb::Vec2 kStickCentre(540.0f, 960.0f);
constexpr float kStickHalf = 200.0f;

void expectNear(fb::Vec3 actual, fb::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A stick in the middle of the screen and an object it moves, in a run that is played.
class Stick : public PlayerTestScene {
 public:
  explicit Stick(ControllerDirection mode, fb::Vec3 start = fb::Vec3(0.0f)) : PlayerTestScene("JoystickScene.json") {
    c().controllerDirection = mode;
    mover().setPosition(start);
    frames(1, kStep);
    play();
  }
  ControllerJoystickSmooth& c() { return expectComponent<ControllerJoystickSmooth>("Mover"); }
  fb::SceneObject& mover() { return expectObject("Mover"); }

  // Pushes the stick to these axes (the finger goes down on the stick if it is not yet).
  void push(float h, float v) {
    const fb::Vec2 at = kStickCentre + fb::Vec2(h, v) * kStickHalf;
    if (!down) input().pointerDown(at);
    input().pointerMove(at);
    down = true;
  }
  void steps(int n) { frames(n, kStep); }

  bool down = false;
};

TEST(ControllerJoystickSmoothTest, OneAxisModesApproachTheRangeAtMoveSpeed) {
  struct Case {
    ControllerDirection mode;
    fb::Vec3 axis;
  };
  for (const Case& c : {Case{ControllerDirection::Horizontal, fb::Vec3(1.0f, 0.0f, 0.0f)},
                        Case{ControllerDirection::Vertical, fb::Vec3(0.0f, 0.0f, 1.0f)}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Stick s(c.mode);
    s.push(c.axis.x, c.axis.z);
    s.steps(10);  // 10 units a second for 0.2 s
    expectNear(s.mover().position(), c.axis * 2.0f);
    s.steps(40);
    expectNear(s.mover().position(), c.axis * 5.0f);
    // The other axis of the stick does nothing in these modes.
    s.push(c.axis.z, c.axis.x);
    s.steps(10);
    expectNear(s.mover().position(), c.axis * 5.0f);
  }
}

TEST(ControllerJoystickSmoothTest, AnObjectOutsideTheRangeComesBackWithTheStickAtRest) {
  Stick s(ControllerDirection::Horizontal, fb::Vec3(8.0f, 1.0f, 3.0f));
  s.steps(5);
  expectNear(s.mover().position(), fb::Vec3(7.0f, 1.0f, 3.0f));
  s.steps(20);
  expectNear(s.mover().position(), fb::Vec3(5.0f, 1.0f, 3.0f));
}

TEST(ControllerJoystickSmoothTest, FreeModeTurnsAndMovesOnlyBeyondATenthOfDeflection) {
  {
    Stick s(ControllerDirection::Both);
    s.push(0.05f, 0.05f);
    s.steps(20);
    EXPECT_EQ(s.mover().position(), fb::Vec3(0.0f));
    EXPECT_EQ(s.mover().rotation(), fb::identityRotation());
  }
  Stick s(ControllerDirection::Both);
  s.push(0.6f, 0.0f);
  s.steps(1);
  // A fifth of the way to one stick's length ahead, turning a fifth of the way to the right.
  expectNear(s.mover().position(), fb::Vec3(0.6f * 0.2f, 0.0f, 0.0f));
  EXPECT_NEAR(fb::toEulerDegrees(s.mover().rotation()).y, 90.0f * 0.2f, 1e-2f);
}

TEST(ControllerJoystickSmoothTest, LineRunsTowardsTheEdgeOfTheZoneItPointsInto) {
  struct Case {
    const char* name;
    float h, v;
    fb::Vec3 target;  // from a start of (1, 0, 2), range 5
    bool moves;
  };
  const Case cases[] = {
      {"straightUpDoesNothing", 0.0f, 0.9f, fb::Vec3(0.0f), false},
      {"up", 0.2f, 0.9f, fb::Vec3(1.0f, 0.0f, 5.0f), true},
      {"down", -0.2f, -0.9f, fb::Vec3(1.0f, 0.0f, -5.0f), true},
      {"right", 0.9f, 0.1f, fb::Vec3(5.0f, 0.0f, 2.0f), true},
      {"left", -0.9f, -0.1f, fb::Vec3(-5.0f, 0.0f, 2.0f), true},
      {"diagonalGoesToTheOrigin", 0.7f, 0.7f, fb::Vec3(0.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fb::Vec3 start(1.0f, 0.0f, 2.0f);
    Stick s(ControllerDirection::Line, start);
    s.push(c.h, c.v);
    s.steps(1);
    const fb::Vec3 p = s.mover().position();
    if (!c.moves) {
      EXPECT_EQ(p, start);
      EXPECT_EQ(s.mover().rotation(), fb::identityRotation());
      continue;
    }
    // One step of 0.2 units straight at the target, facing it.
    const fb::Vec3 way = fb::normalized(c.target - start);
    expectNear(p, start + way * 0.2f);
    expectNear(s.mover().forward(), way);
  }
}

TEST(ControllerJoystickSmoothTest, NeverMovesOutsidePlay) {
  Stick s(ControllerDirection::Horizontal);
  s.game().gameState = GameState::GameOver;
  s.push(1.0f, 0.0f);
  s.steps(20);
  EXPECT_EQ(s.mover().position(), fb::Vec3(0.0f));
}

TEST(ControllerJoystickSmoothTest, FindsTheJoystickWhenTheLevelStarts) {
  Stick s(ControllerDirection::Horizontal);
  s.c().joystick = nullptr;
  HUDPanel::LevelStart.raise();
  EXPECT_EQ(s.c().joystick.get(), &s.expectComponent<fb::Joystick>("Stick"));
  s.push(1.0f, 0.0f);
  s.steps(5);
  expectNear(s.mover().position(), fb::Vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace
