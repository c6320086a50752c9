#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "platform/object/TypeRegistry.h"
#include "player/ControllerFollowFingerRotate.h"

namespace {

using playertest::PlayerTestScene;

constexpr float kWidth = 1080.0f;

void expectNear(fb::Vec3 actual, fb::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A pivot at the world origin with a rig that circles it; no game manager: this controller
// drags in every state.
class Orbit : public PlayerTestScene {
 public:
  Orbit() {
    fb::SceneObject& pivotObject = scene().createObject("Pivot");
    fb::SceneObject& rigObject = scene().createObject("Rig");
    // Starts well away from (0, 5, 0), so the placement test can pass only if the controller moves
    // the rig itself.
    rigObject.setPosition(fb::Vec3(7.0f, 7.0f, 7.0f));
    controller = rigObject.addComponent<ControllerFollowFingerRotate>();
    controller->center = &pivotObject;
    scene().bringToLife(pivotObject);
    scene().bringToLife(rigObject);
    pivot = &pivotObject;
    rig = &rigObject;
    frames(1);
  }

  // Drags the finger from the middle of the screen by (dx, dy) pixels.
  void drag(float dx, float dy) {
    // Each drag begins at the same point, so travel that builds up over several drags must be kept
    // by the controller.
    const fb::Vec2 from(540.0f, 900.0f);
    input().pointerDown(from);
    frames(1);
    input().pointerMove(from + fb::Vec2(dx, dy));
    frames(1);
    input().pointerUp();
    frames(1);
  }

  void call(const char* method) { e().types().typeOf<ControllerFollowFingerRotate>()->methods.at(method)(*controller); }

  // Compares directions, not angles, so whole turns drop out: 450 degrees reads like 90 and takes
  // up to (-1, 0, 0).
  fb::Vec3 turnedUp() const { return pivot->localRotation() * fb::Vec3(0.0f, 1.0f, 0.0f); }

  ControllerFollowFingerRotate* controller = nullptr;
  fb::SceneObject* pivot = nullptr;
  fb::SceneObject* rig = nullptr;
};

TEST(ControllerFollowFingerRotateTest, PlacesTheRigUpFromTheOriginUnderThePivot) {
  Orbit o;
  EXPECT_EQ(o.rig->parent(), o.pivot);
  expectNear(o.rig->position(), fb::Vec3(0.0f, 5.0f, 0.0f));
  EXPECT_EQ(o.controller->moveRange, fb::Vec2(5.0f, 5.0f));
}

TEST(ControllerFollowFingerRotateTest, AScreenWidthRightTurnsThePivotBy450DegreesAboutZ) {
  Orbit o;
  o.drag(kWidth, 0.0f);
  // (0 + 90) x 10 x 0.5 x 1 degrees.
  expectNear(o.turnedUp(), fb::angleAxis(450.0f, fb::Vec3(0.0f, 0.0f, 1.0f)) * fb::Vec3(0.0f, 1.0f, 0.0f));
  // The angle is recomputed from the target, not added: a further drag continues from it.
  o.drag(-kWidth * 0.5f, 0.0f);
  // Net travel is 1 - 0.5 = 0.5 widths, hence 450 x 0.5 = 225 degrees.
  expectNear(o.turnedUp(), fb::angleAxis(225.0f, fb::Vec3(0.0f, 0.0f, 1.0f)) * fb::Vec3(0.0f, 1.0f, 0.0f));
}

TEST(ControllerFollowFingerRotateTest, VerticalTravelNeverTurnsThePivot) {
  Orbit o;
  o.drag(0.0f, 700.0f);
  expectNear(o.turnedUp(), fb::Vec3(0.0f, 1.0f, 0.0f));
}

TEST(ControllerFollowFingerRotateTest, ClockwiseResetsAndReversesTheTurn) {
  Orbit o;
  o.drag(kWidth * 0.1f, 0.0f);
  o.rig->setPosition(fb::Vec3(1.0f, 2.0f, 3.0f));
  o.call("CW");
  expectNear(o.turnedUp(), fb::Vec3(0.0f, 1.0f, 0.0f));
  expectNear(o.rig->position(), fb::Vec3(0.0f, 5.0f, 0.0f));
  o.drag(kWidth * 0.1f, 0.0f);
  // Only the second drag counts: 450 x 0.1 = 45 degrees, now negative. Travel left over from the
  // first drag would change the angle.
  expectNear(o.turnedUp(), fb::angleAxis(-45.0f, fb::Vec3(0.0f, 0.0f, 1.0f)) * fb::Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace
