/*
 * Runs the controller in a headless scene, frame by frame, with simulated pointer events. The
 * fixture starts a run, turns drags given in world units into pixels and remembers where the
 * finger is. A drag shifts the marker at once, within its range, and the rig then glides after the
 * marker, so a single frame shows the marker's place while the rig needs many to arrive. Settings
 * and flags have to be set before the frames that should see them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestScene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "player/ControllerFollowFinger.h"
#include "player/Player.h"

namespace {

using playertest::PlayerTestScene;
using Range = ControllerFollowFinger::RangeType;

constexpr float kWidth = 1080.0f;  // the headless screen; 10 units of travel per width
constexpr float kPixelsPerUnit = kWidth / 10.0f;

void expectNear(fb::Vec3 actual, fb::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The drag fixture with the run started: rig and marker under "HolderPlayer".
class Drag : public PlayerTestScene {
 public:
  // The settings go in before the first frame and before play(), so the run starts with them. The
  // default range of 100 keeps the edges away from tests that are not about them.
  explicit Drag(Range range = Range::RECTANGLE, ControllerDirection type = ControllerDirection::Both,
                fb::Vec2 moveRange = fb::Vec2(100.0f, 100.0f))
      : PlayerTestScene("DragScene.json") {
    c().rangeType = range;
    c().movementType = type;
    c().moveRange = moveRange;
    frames(1);
    play();
  }

  ControllerFollowFinger& c() { return expectComponent<ControllerFollowFinger>("Rig"); }
  fb::SceneObject& rig() { return expectObject("Rig"); }
  fb::SceneObject& marker() { return expectObject("Indicator"); }
  Player& player() { return expectComponent<Player>("Player"); }

  void press(fb::Vec2 at) {
    finger = at;
    input().pointerDown(at);
    frames(1);
  }
  // Moves the held finger by a number of world units of drag (x right, y up).
  void drag(fb::Vec2 units, int frameCount = 1) {
    // Adds to the last position: 1 unit is 108 pixels, so drags of 4 and then -0.5 leave the
    // finger 3.5 units from the press. The full jump lands in the first frame; further frames hold
    // the finger still.
    finger += units * kPixelsPerUnit;
    input().pointerMove(finger);
    frames(frameCount);
  }
  void lift() {
    input().pointerUp();
    frames(1);
  }

  fb::Vec2 finger{540.0f, 900.0f};
};

TEST(ControllerFollowFingerTest, OneScreenWidthOfDragIsTenUnitsOnEitherAxis) {
  Drag d;
  d.press(fb::Vec2(0.0f, 100.0f));
  expectNear(d.marker().localPosition(), fb::Vec3(0.0f, 0.0f, 2.0f));
  d.input().pointerMove(fb::Vec2(kWidth, 100.0f));
  d.frames(1);
  expectNear(d.marker().localPosition(), fb::Vec3(10.0f, 0.0f, 2.0f));
  // Screen up goes to +z, measured by the same width.
  d.input().pointerMove(fb::Vec2(kWidth, 100.0f + kWidth));
  d.frames(1);
  expectNear(d.marker().localPosition(), fb::Vec3(10.0f, 0.0f, 12.0f));
}

TEST(ControllerFollowFingerTest, RectangleEdgeHoldsTheMarkerUntilTheDragIsAnchoredAgain) {
  Drag d(Range::RECTANGLE, ControllerDirection::Both, fb::Vec2(3.0f, 5.0f));
  d.press(d.finger);
  d.drag(fb::Vec2(4.0f, 0.0f));
  EXPECT_NEAR(d.marker().localPosition().x, 3.0f, 1e-5f);
  // Straight back: the finger is still past the edge as the drag sees it.
  d.drag(fb::Vec2(-0.5f, 0.0f));
  // 4 - 0.5 = 3.5 is still beyond 3, so the marker is held at the same place.
  EXPECT_NEAR(d.marker().localPosition().x, 3.0f, 1e-5f);

  // Back at 4 units for 15 frames, 0.25 s at 60 frames a second. The new anchor pairs this finger
  // position with x = 3, so half a unit back now gives 2.5.
  d.drag(fb::Vec2(0.5f, 0.0f), 15);  // past 0.2 s at the edge: anchored at finger and marker
  d.drag(fb::Vec2(-0.5f, 0.0f));
  EXPECT_NEAR(d.marker().localPosition().x, 2.5f, 1e-4f);
}

// The height counts towards the length: with y = 1, a drag of 2.5 gives about 2.69 and stays,
// while 2.9 gives about 3.07 and is scaled down to 3. Measured flat, both would fit.
TEST(ControllerFollowFingerTest, RoundRangePullsTheMarkerBackIn3D) {
  struct Case {
    float dragX;
    bool pulled;
  };
  for (const Case& c : {Case{2.5f, false}, Case{2.9f, true}}) {
    SCOPED_TRACE(c.dragX);
    Drag d(Range::ROUND, ControllerDirection::Both, fb::Vec2(3.0f, 0.0f));
    // Set before the press, because the drag starts from where the marker is then. With z at 0,
    // the length comes from x and the height alone.
    d.marker().setLocalPosition(fb::Vec3(0.0f, 1.0f, 0.0f));
    d.press(d.finger);
    d.drag(fb::Vec2(c.dragX, 0.0f));
    const fb::Vec3 m = d.marker().localPosition();
    if (c.pulled) {
      EXPECT_NEAR(fb::magnitude(m), 3.0f, 1e-4f);
      EXPECT_LT(m.y, 1.0f);  // the height shrinks with the rest
      EXPECT_NEAR(m.y / m.x, 1.0f / c.dragX, 1e-4f);
    } else {
      expectNear(m, fb::Vec3(c.dragX, 1.0f, 0.0f));
    }
  }
}

TEST(ControllerFollowFingerTest, MovementTypeChoosesTheAxesTheRigFollows) {
  struct Case {
    ControllerDirection type;
    bool followsX, followsZ;
  };
  for (const Case& c :
       {Case{ControllerDirection::Horizontal, true, false}, Case{ControllerDirection::Vertical, false, true},
        Case{ControllerDirection::Both, true, true}, Case{ControllerDirection::Line, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Drag d(Range::RECTANGLE, c.type);
    d.press(d.finger);
    // Two seconds let the gliding rig close the gap to within the tolerance. The marker starts at
    // z = 2, so a drag of 2 puts it at 4, which is where the rig ends if it follows z.
    d.drag(fb::Vec2(2.0f, 2.0f), 120);
    const fb::Vec3 r = d.rig().localPosition();
    EXPECT_NEAR(r.x, c.followsX ? 2.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(r.z, c.followsZ ? 4.0f : 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
  }
}

TEST(ControllerFollowFingerTest, TheRigGlidesAtMoveSpeedAndStopsWhenTheFingerLifts) {
  Drag d(Range::RECTANGLE, ControllerDirection::Horizontal);
  d.press(d.finger);
  d.drag(fb::Vec2(6.0f, 0.0f));
  // One frame covers moveSpeed x frame time of the gap.
  EXPECT_NEAR(d.rig().localPosition().x, 6.0f * 10.0f / 60.0f, 1e-4f);
  d.lift();
  // Read after the lift frame and later compared with zero tolerance: no leftover glide is
  // allowed, although the marker is still ahead.
  const fb::Vec3 stopped = d.rig().localPosition();
  d.frames(30);
  expectNear(d.rig().localPosition(), stopped, 0.0f);
  EXPECT_LT(stopped.x, 6.0f);
}

// No finger is needed: one frame of play clears the flag unless the range is a rectangle and the
// movement is Horizontal or Vertical. The round Horizontal case shows that a single axis is not
// enough.
TEST(ControllerFollowFingerTest, UnStopOnlySurvivesARectangleWithOneAxis) {
  struct Case {
    Range range;
    ControllerDirection type;
    bool kept;
  };
  for (const Case& c : {Case{Range::RECTANGLE, ControllerDirection::Horizontal, true},
                        Case{Range::RECTANGLE, ControllerDirection::Vertical, true},
                        Case{Range::RECTANGLE, ControllerDirection::Both, false},
                        Case{Range::RECTANGLE, ControllerDirection::Line, false},
                        Case{Range::ROUND, ControllerDirection::Horizontal, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type) + 10 * static_cast<int>(c.range));
    Drag d(c.range, c.type);
    d.c().unStop = true;
    d.frames(1);
    EXPECT_EQ(d.c().unStop, c.kept);
  }
}

TEST(ControllerFollowFingerTest, UnStopKeepsTheRigDriftingWhileTheMarkerIsOffCentre) {
  Drag d(Range::RECTANGLE, ControllerDirection::Horizontal, fb::Vec2(3.0f, 5.0f));
  d.c().unStop = true;
  d.press(d.finger);
  // A rig that merely followed would settle at the marker's x of 1, so a value above 5 proves that
  // it drifts on past it.
  d.drag(fb::Vec2(1.0f, 0.0f), 120);
  // Each frame the rig heads for half the marker's offset beyond itself: it passes the marker.
  EXPECT_GT(d.rig().localPosition().x, 5.0f);
  EXPECT_NEAR(d.marker().localPosition().x, 1.0f, 1e-4f);
}

TEST(ControllerFollowFingerTest, RotationFollowsTheMarkerOrIsHeldAtZero) {
  {
    SCOPED_TRACE("FollowRotate off");
    Drag d;
    d.c().FollowRotate = false;
    d.rig().setEulerAngles(fb::Vec3(0.0f, 40.0f, 0.0f));
    d.frames(1);
    EXPECT_EQ(d.rig().eulerAngles(), fb::Vec3(0.0f));
    d.press(d.finger);
    d.drag(fb::Vec2(3.0f, 0.0f), 10);
    EXPECT_EQ(d.rig().eulerAngles(), fb::Vec3(0.0f));
  }
  struct Case {
    fb::Vec3 marker;
    bool turns;
  };
  // The near marker is about 0.07 away, under the 0.1 limit. It lies at 45 degrees while the rig
  // faces 40, so a turn towards it would show.
  for (const Case& c : {Case{fb::Vec3(0.05f, 0.0f, 0.05f), false}, Case{fb::Vec3(0.0f, 0.0f, 2.0f), true}}) {
    SCOPED_TRACE(c.turns ? "far marker" : "marker within 0.1");
    Drag d;
    d.marker().setLocalPosition(c.marker);
    const fb::Quat start = fb::fromEuler(0.0f, 40.0f, 0.0f);
    d.rig().setLocalRotation(start);
    d.press(d.finger);
    const fb::Quat now = d.rig().localRotation();
    if (c.turns) {
      // A fraction rotateSpeed of the way to facing +z.
      EXPECT_NEAR(fb::toEulerDegrees(now).y, 40.0f * (1.0f - 0.15f), 1e-2f);
    } else {
      // A quaternion and its negative are the same rotation, hence the absolute value. A single
      // turning step of 0.75 degrees would already miss the tolerance.
      EXPECT_NEAR(std::fabs(glm::dot(now, start)), 1.0f, 1e-6f);
    }
  }
}

// The modes block in turn through the player's mos, its finish and a game state other than Play.
// The yaw set on the controller must not reach the holder either, so that is compared with 0.
TEST(ControllerFollowFingerTest, NothingMovesWhileCarriedOrFinishedOrOutsidePlay) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    Drag d;
    d.c().roteteAngleY = 30.0f;
    if (mode == 0) d.player().mos = true;
    if (mode == 1) d.player().finish = true;
    if (mode == 2) d.game().gameState = GameState::Start;
    d.press(d.finger);
    d.drag(fb::Vec2(3.0f, 3.0f), 10);
    expectNear(d.marker().localPosition(), fb::Vec3(0.0f, 0.0f, 2.0f), 0.0f);
    expectNear(d.rig().localPosition(), fb::Vec3(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(d.expectObject("HolderPlayer").eulerAngles().y, 0.0f);
  }
}

TEST(ControllerFollowFingerTest, TheHolderTakesItsYawEveryPlayFrame) {
  Drag d;
  d.c().roteteAngleY = 30.0f;
  d.frames(1);
  EXPECT_NEAR(d.expectObject("HolderPlayer").eulerAngles().y, 30.0f, 1e-3f);
  // Drag travel stays in the holder's own plane.
  d.press(d.finger);
  d.drag(fb::Vec2(2.0f, 0.0f));
  expectNear(d.marker().localPosition(), fb::Vec3(2.0f, 0.0f, 2.0f));
}

TEST(ControllerFollowFingerTest, CreateHolderArrangesHolderAndRedMarkerAroundTheRig) {
  PlayerTestScene s;
  fb::SceneObject& parent = s.scene().createObject("Track");
  parent.setPosition(fb::Vec3(0.0f, 0.0f, 5.0f));
  fb::SceneObject& rig = s.scene().createObject("Rig", &parent);
  rig.setLocalPosition(fb::Vec3(1.0f, 0.0f, 0.0f));
  rig.setEulerAngles(fb::Vec3(0.0f, 45.0f, 0.0f));
  auto* c = rig.addComponent<ControllerFollowFinger>();
  fb::SceneObject& marker = s.scene().createObject("Indicator");
  // Held through a Ref, which reads as null once the collider is destroyed; a raw pointer could
  // not be tested then.
  fb::Ref<fb::SphereCollider> collider = marker.addComponent<fb::SphereCollider>();
  s.scene().bringToLife(parent);
  s.scene().bringToLife(marker);

  EXPECT_TRUE(c->CreateHolder(true, "ignored"));
  fb::SceneObject* holder = s.scene().find("HolderPlayer");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->parent(), &parent);
  EXPECT_EQ(rig.parent(), holder);
  // The world position, 1 in x from the rig and 5 in z from the parent, must survive the change of
  // parent; the yaw of 45 degrees must not.
  expectNear(rig.position(), fb::Vec3(1.0f, 0.0f, 5.0f));
  EXPECT_EQ(rig.eulerAngles(), fb::Vec3(0.0f));
  EXPECT_EQ(c->indicatorChild.get(), &marker);
  EXPECT_EQ(marker.parent(), holder);
  expectNear(marker.localPosition(), rig.localPosition() + fb::Vec3(0.0f, 0.0f, 2.0f));
  EXPECT_EQ(marker.localScale(), fb::Vec3(0.4f));
  auto* renderer = marker.getComponent<fb::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->material.color, fb::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(collider);                    // gone at once: the marker touches nothing
  EXPECT_FALSE(c->CreateHolder(false, ""));  // already arranged: nothing more happens
  EXPECT_EQ(rig.parent(), holder);
}

}  // namespace
