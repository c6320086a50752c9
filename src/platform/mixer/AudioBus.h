#pragma once
#include <cstdint>
#include <string_view>

namespace fb {

// Each sound plays on one bus; a bus has its own volume and can be switched off as a whole
// (the player's sound and music switches).
enum class AudioBus : std::uint8_t { Effects = 0, Music = 1 };

inline constexpr int kAudioBusCount = 2;

// The bus as the trace writes it.
inline std::string_view audioBusName(AudioBus bus) { return bus == AudioBus::Music ? "music" : "effects"; }

}  // namespace fb
