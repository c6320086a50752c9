#pragma once

// The player's switches in the settings store: 1 on (the default), 0 off.
inline constexpr const char* kSoundSetting = "Sound";
inline constexpr const char* kMusicSetting = "Music";
inline constexpr const char* kVibrationSetting = "Vibration";
// The accessibility switches, 0 off (the default) and 1 on. Reduced motion: no camera shake
// and no decorative spinning (on at a first start in a browser that asks for reduced motion).
inline constexpr const char* kReducedMotionSetting = "ReducedMotion";
// Freeze stages marked by crystal lines that grow with the stage, and puddles banded, so that
// neither is told by colour alone (ColorVisionAid).
inline constexpr const char* kColorVisionSetting = "ColorBlind";
