/*
 * Turns a drag into the rotation of a pivot that carries the object. A mode fixes where the object
 * is placed and which axis the pivot turns about, and a sign fixes the sense. A press anchors the
 * finger and the current target; while the finger is held the target is rebuilt from that anchor,
 * and its x becomes the pivot's angle. Entering a mode zeroes both target and pivot turn, so they
 * agree when the next drag is anchored.
 */
#include "player/ControllerFollowFingerRotate.h"

#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

void ControllerFollowFingerRotate::onStart() {
  RotateZ();
  CCW();
  if (center) object().setParent(center.get(), true);
  moveRange = moveStepUnit * 0.5f;
  const float width = static_cast<float>(engine().input().screenWidth());
  deltaSpeed = fb::Vec2(width, width);
}

void ControllerFollowFingerRotate::onUpdate() {
  const fb::Input& input = engine().input();
  // The anchor is taken before Movement, so on the frame of a press the travel is zero and the
  // target does not jump by the gap between two touches.
  if (input.pressed()) GetDistanceMove();
  if (input.held()) Movement();
}

void ControllerFollowFingerRotate::EnterMode(const char* name, fb::Vec3 axis) {
  nameType = name;
  fb::SceneObject& rig = object();
  rig.setPosition(fb::Vec3(0.0f));
  indicator = fb::Vec3(0.0f);
  // Once the rig hangs under the pivot, undoing the pivot's turn can move the rig too, so the
  // offset below is added to the position read afterwards. With the pivot at the world origin and
  // radius 5, RotateZ puts the rig at (0, 5, 0).
  if (center) center->setLocalRotation(fb::identityRotation());
  rig.setPosition(rig.position() + axis * radius);
}

void ControllerFollowFingerRotate::RotateZ() { EnterMode("RotateZ", fb::Vec3(0.0f, 1.0f, 0.0f)); }
void ControllerFollowFingerRotate::RotateX() { EnterMode("RotateX", fb::Vec3(1.0f, 0.0f, 0.0f)); }
void ControllerFollowFingerRotate::RotateY() { EnterMode("RotateY", fb::Vec3(0.0f, 0.0f, 1.0f)); }

// Goes through ResetTransform because the angle is computed from the whole target x: a flipped
// sign alone would throw a pivot at 45 degrees to -45 on the next drag frame.
void ControllerFollowFingerRotate::CCW() {
  charDirect = 1;
  ccw = "CCW";
  ResetTransform();
}

void ControllerFollowFingerRotate::CW() {
  charDirect = -1;
  ccw = "CW";
  ResetTransform();
}

void ControllerFollowFingerRotate::ResetTransform() {
  if (nameType == "RotateZ") RotateZ();
  if (nameType == "RotateX") RotateX();
  if (nameType == "RotateY") RotateY();
}

void ControllerFollowFingerRotate::GetDistanceMove() {
  const fb::Vec2 p = engine().input().position();
  const fb::Vec3 P(p.x, p.y, 0.0f);
  posStart = P;
  worldStartPos.x = moveStepUnit.x * P.x / deltaSpeed.x;
  worldDistance.x = worldStartPos.x - indicator.x;
  worldStartPos.y = moveStepUnit.y * P.y / deltaSpeed.y;
  worldDistance.y = worldStartPos.y - indicator.z;
}

void ControllerFollowFingerRotate::Movement() {
  const fb::Vec2 p = engine().input().position();
  posDistance = fb::Vec3(p.x, p.y, 0.0f) - posStart;
  // The anchor terms cancel to the target's value at the press, so drags add up: with a step of 10
  // and a 1080 pixel screen, 540 pixels add 5, taking x from 2 to 7.
  indicator = fb::Vec3(moveStepUnit.x * posDistance.x / deltaSpeed.x + worldStartPos.x - worldDistance.x, indicator.y,
                       moveStepUnit.y * posDistance.y / deltaSpeed.y + worldStartPos.y - worldDistance.y);
  RotatingAround(indicator);
}

void ControllerFollowFingerRotate::RotatingAround(fb::Vec3 _value) {
  if (!center) return;
  const fb::Vec3 pivot = center->position();
  // The pivot's world position is part of the factor. On the positive x axis A is 0, so in RotateZ
  // with speedRotate 0.5 and CCW a target x of 1 gives 90 * 1 * 0.5 = 45 degrees.
  const float A = fb::atan2(pivot.y, pivot.x) * kRadiansToDegrees;
  float offset = 0.0f;
  fb::Vec3 axis(0.0f);
  if (nameType == "RotateZ") {
    offset = 90.0f;
    axis = fb::Vec3(0.0f, 0.0f, 1.0f);
  } else if (nameType == "RotateX") {
    offset = -90.0f;
    axis = fb::Vec3(0.0f, 1.0f, 0.0f);
  } else if (nameType == "RotateY") {
    offset = -90.0f;
    axis = fb::Vec3(1.0f, 0.0f, 0.0f);
  } else {
    return;
  }
  // Absolute, not accumulated: the turn follows the target's x alone.
  const float angle = (A + offset) * _value.x * speedRotate * static_cast<float>(charDirect);
  center->setLocalRotation(fb::angleAxis(angle, axis));
}

// A mode or sense chosen by name before onStart is lost, as onStart enters RotateZ and CCW.
void ControllerFollowFingerRotate::describe(fb::TypeBuilder<ControllerFollowFingerRotate>& type) {
  type.name("ControllerFollowFingerRotate")
      .field("center", &ControllerFollowFingerRotate::center)
      .field("speedRotate", &ControllerFollowFingerRotate::speedRotate)
      .field("radius", &ControllerFollowFingerRotate::radius)
      .field("moveStepUnit", &ControllerFollowFingerRotate::moveStepUnit)
      .field("moveRange", &ControllerFollowFingerRotate::moveRange)
      .method("RotateZ", &ControllerFollowFingerRotate::RotateZ)
      .method("RotateX", &ControllerFollowFingerRotate::RotateX)
      .method("RotateY", &ControllerFollowFingerRotate::RotateY)
      .method("CCW", &ControllerFollowFingerRotate::CCW)
      .method("CW", &ControllerFollowFingerRotate::CW)
      .method("ResetTransform", &ControllerFollowFingerRotate::ResetTransform);
}
