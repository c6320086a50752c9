#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Where a run stands. Replay is a request that reloads the scene and is never stored; Pause
// is kept for its number only.
enum class GameState : int32_t {
  Start = 0,
  Play = 1,
  GameOver = 2,
  Completed = 3,
  Replay = 4,
  Pause = 5,
};

inline std::span<const char* const> enumNames(GameState) {
  static constexpr const char* kNames[] = {"Start", "Play", "GameOver", "Completed", "Replay", "Pause"};
  return kNames;
}

// The member name, as the trace writes it; a number outside the enumeration gives "".
inline std::string_view GameStateName(GameState state) {
  const auto names = enumNames(state);
  const auto index = static_cast<int32_t>(state);
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : "";
}
