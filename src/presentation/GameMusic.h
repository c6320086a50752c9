#pragma once
#include <array>
#include <string_view>

#include "platform/mixer/SoundClip.h"

// The game's music, every piece composed from a style by the synthesiser: one track for each
// theme of the levels, the title's, the chest room's and the sting of a completed level.

// The title screen's track.
inline constexpr std::string_view kTitleMusic = "MusicHome";
// Heard through a bonus level and its chest room.
inline constexpr std::string_view kChestRoomMusic = "MusicChestRoom";
// Played once as a level is completed, after the fanfare.
inline constexpr std::string_view kCompleteSting = "MusicComplete";
// A level whose track names no theme of its own plays this one.
inline constexpr std::string_view kDefaultLevelMusic = "MusicMeadow";
// One track for each theme of the levels.
inline constexpr std::array<std::string_view, 6> kThemeMusic = {
    "MusicMeadow", "MusicLavaFields", "MusicWindmillWorks", "MusicGlacier", "MusicFrostFinale", "MusicNightFrost"};

bool IsMusicName(std::string_view name);
// Composes and renders the named track; an unknown name gives an empty clip.
fb::SoundClip MakeMusic(std::string_view name);
