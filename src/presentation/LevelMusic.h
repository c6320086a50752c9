#pragma once
#include <string>

#include "platform/object/Component.h"

// Names the track of music a level plays. The track pieces of each theme carry one, so every
// level built from a theme's track has that theme's music without a line of its own.
class LevelMusic : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<LevelMusic>& type);
  // The track's name (GameMusic.h): "MusicMeadow", "MusicLavaFields" and so on.
  std::string music;
};
