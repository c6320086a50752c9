#pragma once

#include <string_view>

namespace fb {

// The analytics progression status, numbered as the analytics service numbers it.
enum class ProgressionStatus : int {
  Start = 1,
  Complete = 2,
  Fail = 3,
};

// The member name as events carry it; a number outside the enumeration is "Undefined".
constexpr std::string_view progressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "Undefined";
}

}  // namespace fb
