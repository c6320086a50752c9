#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mixer/AudioBus.h"
#include "platform/mixer/SoundClip.h"
#include "platform/mixer/ToneDef.h"

namespace fb {

// Makes sounds from tones: oscillators and noise, pitch sweeps, envelopes and one-pole
// filters, mixed into a buffer of floats and finished as 16-bit samples. Everything the game
// plays is made this way at start-up, so the same seed always gives the same sounds.
class Synthesiser {
 public:
  static constexpr int kSampleRate = 22050;

  explicit Synthesiser(int sampleRate = kSampleRate, std::uint32_t seed = 1);

  int sampleRate() const { return sampleRate_; }
  // Room for so many seconds of sound, silent.
  std::vector<float> silence(float seconds) const;
  // Adds the tone into the mix, starting `at` seconds in. What runs past the end is cut off,
  // or with `wrap` goes on from the start, so that a loop has no seam.
  void add(const ToneDef& tone, float at, std::vector<float>& mix, bool wrap = false);
  // The mix as 16-bit samples. A mix that would reach full scale is turned down as a whole
  // rather than clipped.
  SoundClip finish(std::string name, AudioBus bus, const std::vector<float>& mix) const;

  // The largest sample a finished clip may hold, as a fraction of full scale.
  static constexpr float kHeadroom = 0.9f;

 private:
  float noise();

  int sampleRate_;
  std::uint32_t noiseState_;
};

}  // namespace fb
