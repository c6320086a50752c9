#pragma once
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
};

}  // namespace fb
