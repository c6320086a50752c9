#pragma once
#include <functional>
#include <string_view>

#include "platform/math/Math.h"

namespace fb {

// Finds a button that a player could press right now, so that scripted clicks go through
// the same pointer path as a finger.
class ButtonLocator {
 public:
  virtual ~ButtonLocator() = default;
  // The screen-pixel centre of the shown button whose object has this name and that accepts
  // presses; false when there is none.
  virtual bool shownButtonCentre(std::string_view objectName, Vec2& centre) const = 0;
  // Each button a player could press right now, bottom first: its object's name and the box
  // that catches a finger (lower left corner and size, in screen pixels, y up).
  using ShownButtonVisit = std::function<void(std::string_view objectName, Vec2 corner, Vec2 size)>;
  virtual void forEachShownButton(const ShownButtonVisit& visit) const = 0;
};

}  // namespace fb
