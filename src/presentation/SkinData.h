#pragma once
#include <string>

#include "platform/math/Math.h"

// One skin, as the game's content gives it: picture names from the interface's picture
// library and the play button's text colour.
struct SkinData {
  std::string skinName;                               // the skin's name; nothing reads it
  std::string playButton;                             // picture of the play button
  std::string replayButton;                           // picture of the replay button; nothing reads it
  std::string coin;                                   // picture of the coin icon
  fb::Color playButtonColor{1.0f, 1.0f, 1.0f, 1.0f};  // colour of the play button's text

  template <class B>
  static void reflect(B& b) {
    b.field("skinName", &SkinData::skinName);
    b.field("playButton", &SkinData::playButton);
    b.field("replayButton", &SkinData::replayButton);
    b.field("coin", &SkinData::coin);
    b.field("playButtonColor", &SkinData::playButtonColor);
  }
};
