#pragma once
#include <string>

#include "platform/math/Math.h"

// One skin, as the game's content gives it: picture names from the interface's picture
// library and the play button's text colour.
struct SkinData {
  std::string skinName;
  std::string playButton;
  std::string replayButton;
  std::string coin;
  fb::Color playButtonColor{1.0f, 1.0f, 1.0f, 1.0f};

  template <class B>
  static void reflect(B& b) {
    b.field("skinName", &SkinData::skinName);
    b.field("playButton", &SkinData::playButton);
    b.field("replayButton", &SkinData::replayButton);
    b.field("coin", &SkinData::coin);
    b.field("playButtonColor", &SkinData::playButtonColor);
  }
};
