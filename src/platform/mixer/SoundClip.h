#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mixer/AudioBus.h"

namespace fb {

// A finished sound: mono 16-bit samples, its name and the bus it plays on. Loops are made
// so that the last sample runs on into the first.
struct SoundClip {
  std::string name;
  AudioBus bus = AudioBus::Effects;
  int sampleRate = 22050;
  std::vector<std::int16_t> samples;
  // Music only: a track repeats until another takes over; a sting plays once and leaves
  // silence behind it.
  bool repeats = true;

  float duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

}  // namespace fb
