#pragma once
#include <cstdint>
#include <span>

// Which axes a controller follows; shared by the drag and joystick controllers.
enum class ControllerDirection : int32_t {
  Horizontal = 0,
  Vertical = 1,
  Both = 2,
  Line = 3,
};

inline std::span<const char* const> enumNames(ControllerDirection) {
  static constexpr const char* kNames[] = {"Horizontal", "Vertical", "Both", "Line"};
  return kNames;
}
