#pragma once
#include <cstdint>
#include <span>

#include "platform/loop/Event.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"

enum class SwipeDirection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

inline std::span<const char* const> enumNames(SwipeDirection) {
  static constexpr const char* kNames[] = {"Up", "Down", "Left", "Right"};
  return kNames;
}

// What a listener hears of one swipe.
struct SwipeData {
  fb::Vec2 StartPosition{0.0f};                   // the finger's position now
  fb::Vec2 EndPosition{0.0f};                     // where the swipe was measured from
  SwipeDirection Direction = SwipeDirection::Up;  // the way of the last swipe reported
};

// Turns pointer movement into swipes in four directions. By default a long drag reports a
// swipe each time the finger has gone far enough on one axis since the last report.
class ControllerSwipeDetector : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ControllerSwipeDetector>& type);
  // Process-wide; starts with one handler that does nothing.
  static inline fb::Event<SwipeData> OnSwipe;

  void onUpdate() override;

 private:
  // The two settings are left to scene data; no code changes them.

  void DetectSwipe();
  bool IsVerticalSwipe() const;
  bool SwipeDistanceCheckMet() const;
  float VerticalMovementDistance() const;
  float HorizontalMovementDistance() const;
  void SendSwipe(SwipeDirection direction);

  fb::Vec2 fingerDownPosition{0.0f};  // the finger's latest screen position, in pixels
  // The reference position in pixels: where the touch began or the last swipe was reported.
  fb::Vec2 fingerUpPosition{0.0f};
  // When true, swipes are found only on release; when false also while moving.
  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20.0f;  // pixels of travel on one axis that make a swipe
};
