#pragma once

// The player's switches in the settings store: 1 on (the default), 0 off.
inline constexpr const char* kSoundSetting = "Sound";
inline constexpr const char* kMusicSetting = "Music";
inline constexpr const char* kVibrationSetting = "Vibration";
