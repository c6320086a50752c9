#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The five screens of the game scene, as callers name them to the panel manager.
enum class Panels : int32_t {
  HomePanel = 0,
  HUDPanel = 1,
  LevelCompletePanel = 2,
  GameOverPanel = 3,
  ChestPanel = 4,
};

inline std::span<const char* const> enumNames(Panels) {
  static constexpr const char* kNames[] = {"HomePanel", "HUDPanel", "LevelCompletePanel", "GameOverPanel",
                                           "ChestPanel"};
  return kNames;
}

// The member name, as the trace writes it; a number outside the enumeration gives "".
inline std::string_view PanelsName(Panels panel) {
  const auto names = enumNames(panel);
  const auto index = static_cast<int32_t>(panel);
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : "";
}
