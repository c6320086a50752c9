// The pinned camera x and the camera shake.

#include <gtest/gtest.h>

#include "CodeSceneSupport.h"
#include "platform/graphics/FollowCamera.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraShakeView.h"
#include "presentation/LockCameraZ.h"

namespace {

using screens_test::CodeScene;

// A live runner and a rig that follows it without lag, not yet live: add extensions first.
fb::FollowCamera& rigBehind(CodeScene& s, fb::Vec3 runnerAt) {
  fb::SceneObject& runner = s.make("Runner", runnerAt);
  s.live(runner);
  auto* rig = s.make("Rig").addComponent<fb::FollowCamera>();
  rig->follow = &runner;
  rig->followOffset = fb::Vec3(0, 6, -8);
  rig->damping = fb::Vec3(0.0f);
  return *rig;
}

TEST(LockCameraZ, PinsTheBodyStagesXWhileEnabled) {
  struct Case {
    bool enabled;
    float x;
  };
  for (const Case c : {Case{true, 10.0f}, Case{false, 3.0f}}) {
    SCOPED_TRACE(c.enabled);
    CodeScene s;
    fb::FollowCamera* rig = &rigBehind(s, fb::Vec3(3, 0, 20));
    fb::SceneObject& rigObject = rig->object();
    auto* lock = rigObject.addComponent<LockCameraZ>();
    lock->setEnabled(c.enabled);
    s.live(rigObject);
    s.frames(2);

    EXPECT_FLOAT_EQ(rig->state().finalPosition().x, c.x);
    EXPECT_FLOAT_EQ(rig->state().finalPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(rig->state().finalPosition().z, 12.0f);
    // Aim starts from the pinned place: the view looks back across at the runner.
    const fb::Vec3 look = fb::rotate(rig->state().finalOrientation(), fb::Vec3(0, 0, 1));
    EXPECT_EQ(look.x < -0.1f, c.enabled);
  }
}

struct Shaker {
  Shaker() {
    object = &s.make("Camera", home);
    shake = object->addComponent<CameraShake>();
  }
  CodeScene s;
  const fb::Vec3 home{1, 2, 3};
  fb::SceneObject* object = nullptr;
  CameraShake* shake = nullptr;
};

TEST(CameraShake, EndsOnTheFirstFrameWithoutAShakeLeft) {
  // Set in the scene with no shake started, or started for no time: one frame puts the
  // object back and switches the shake off.
  for (bool fromScene : {true, false}) {
    SCOPED_TRACE(fromScene);
    Shaker sh;
    sh.shake->shaketrue = fromScene;
    sh.s.live(*sh.object);
    if (!fromScene) sh.shake->ShakeCamera(0, 2);
    sh.object->setLocalPosition(fb::Vec3(5, 5, 5));
    sh.s.frames(1);
    EXPECT_EQ(sh.object->localPosition(), sh.home);
    EXPECT_FALSE(sh.shake->shaketrue);
    EXPECT_FALSE(sh.shake->enabled());
  }
}

TEST(CameraShake, JittersWithinTheAmountForTheDurationThenRestsWhereItWas) {
  Shaker sh;
  sh.s.live(*sh.object);
  sh.shake->ShakeCamera(0.5f, 2.0f);
  int shaking = 0;
  bool moved = false;
  while (sh.shake->shaketrue && shaking < 200) {
    sh.s.frames(1);
    if (!sh.shake->shaketrue) break;
    ++shaking;
    EXPECT_LE(fb::distance(sh.object->localPosition(), sh.home), 2.0f + 1e-5f);
    moved = moved || sh.object->localPosition() != sh.home;
  }
  EXPECT_TRUE(moved);
  // 0.5 s at 60 frames a second, give or take the rounding of the last step.
  EXPECT_GE(shaking, 30);
  EXPECT_LE(shaking, 31);
  EXPECT_EQ(sh.object->localPosition(), sh.home);
  EXPECT_FALSE(sh.shake->enabled());

  // From idle, the resting place is taken anew; a shake started during another keeps it.
  const fb::Vec3 moved2(7, 0, 0);
  sh.object->setLocalPosition(moved2);
  sh.shake->ShakeCamera(0.2f, 1.0f);
  sh.s.frames(3);
  sh.shake->ShakeCamera(0.2f, 1.0f);
  sh.s.frames(20);
  EXPECT_FALSE(sh.shake->shaketrue);
  EXPECT_EQ(sh.object->localPosition(), moved2);
}

TEST(CameraShakeView, TheViewJoltsWithTheShakeOnItsRigAndSettlesBack) {
  CodeScene s;
  fb::FollowCamera* rig = &rigBehind(s, fb::Vec3(0, 0, 20));
  fb::SceneObject& rigObject = rig->object();
  auto* shake = rigObject.addComponent<CameraShake>();
  rigObject.addComponent<CameraShakeView>();
  s.live(rigObject);
  s.frames(2);
  const fb::Vec3 still = rig->state().finalPosition();

  shake->ShakeCamera(0.3f, 0.5f);
  bool jolted = false;
  for (int i = 0; i < 10; ++i) {
    s.frames(1);
    const fb::Vec3 seen = rig->state().finalPosition();
    EXPECT_EQ(rig->state().rawPosition, still) << "the rig itself keeps following";
    EXPECT_LE(fb::distance(seen, still), 0.5f + 1e-4f);
    jolted = jolted || fb::distance(seen, still) > 1e-3f;
  }
  EXPECT_TRUE(jolted);
  s.frames(20);
  EXPECT_FALSE(shake->shaketrue);
  EXPECT_EQ(rig->state().finalPosition(), still);
}

}  // namespace
