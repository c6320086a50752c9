/*
 * Measures pointer travel from a reference point and raises a process-wide event once either axis
 * exceeds the threshold. A press sets the reference, and each report moves it to the finger, so
 * one drag can give several swipes.
 */
#include "player/ControllerSwipeDetector.h"

#include <cmath>

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"

void ControllerSwipeDetector::onUpdate() {
  const fb::Input& input = engine().input();
  const fb::Vec2 P = input.position();
  if (input.pressed()) {
    fingerUpPosition = P;
    fingerDownPosition = P;
  }
  if (!detectSwipeOnlyAfterRelease && input.held()) {
    fingerDownPosition = P;
    DetectSwipe();
  }
  // If a swipe was already reported this frame, the reference equals P and the release adds no
  // duplicate.
  if (input.released()) {
    fingerDownPosition = P;
    DetectSwipe();
  }
}

float ControllerSwipeDetector::VerticalMovementDistance() const {
  return std::fabs(fingerDownPosition.y - fingerUpPosition.y);
}

float ControllerSwipeDetector::HorizontalMovementDistance() const {
  return std::fabs(fingerDownPosition.x - fingerUpPosition.x);
}

// Each axis is tested alone and strictly: with a threshold of 20, travel of (15, 15) or (20, 0) is
// no swipe.
bool ControllerSwipeDetector::SwipeDistanceCheckMet() const {
  return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}

bool ControllerSwipeDetector::IsVerticalSwipe() const {
  return VerticalMovementDistance() > HorizontalMovementDistance();
}

void ControllerSwipeDetector::DetectSwipe() {
  if (!SwipeDistanceCheckMet()) return;
  // Equal travel on both axes counts as horizontal.
  SwipeDirection direction;
  if (IsVerticalSwipe())
    direction = fingerDownPosition.y - fingerUpPosition.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
  else
    direction = fingerDownPosition.x - fingerUpPosition.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
  // Sent before the reference moves, since SendSwipe reads both points. From (100, 100) to (130,
  // 110) listeners get Right, and the next swipe is measured from (130, 110).
  SendSwipe(direction);
  fingerUpPosition = fingerDownPosition;
}

void ControllerSwipeDetector::SendSwipe(SwipeDirection direction) {
  OnSwipe.raise(SwipeData{fingerDownPosition, fingerUpPosition, direction});
}

void ControllerSwipeDetector::describe(fb::TypeBuilder<ControllerSwipeDetector>& type) {
  type.name("ControllerSwipeDetector")
      .field("detectSwipeOnlyAfterRelease", &ControllerSwipeDetector::detectSwipeOnlyAfterRelease)
      .field("minDistanceForSwipe", &ControllerSwipeDetector::minDistanceForSwipe);
}
