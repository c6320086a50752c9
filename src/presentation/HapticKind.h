#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The haptics library's own kinds, number for number: a kind is handed over unchanged.
enum class HapticKind : int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

inline std::span<const char* const> enumNames(HapticKind) {
  static constexpr const char* kNames[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                           "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
  return kNames;
}
