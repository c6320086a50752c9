#pragma once
#include <cstdint>

#include "platform/mixer/Envelope.h"

namespace fb {

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };

// One tone for the synthesiser: an oscillator (or noise) with a pitch that may sweep, an
// envelope, and optional filters. Every field has a usable default, so a sound is written
// as the few things that make it what it is.
struct ToneDef {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;   // Hz at the start
  float frequencyEnd = 0.0f;  // Hz at the end, reached along a curve even in pitch; 0: no sweep
  float duration = 0.2f;      // seconds, release included
  Envelope envelope;
  float gain = 0.5f;
  float noise = 0.0f;         // share of white noise mixed into the oscillator, 0..1
  float duty = 0.5f;          // square waves: the high part of each cycle
  float lowPass = 0.0f;       // cut-off in Hz; 0 leaves the top as it is
  float highPass = 0.0f;      // cut-off in Hz; 0 leaves the bottom as it is
  float vibratoHz = 0.0f;     // pitch wobble
  float vibratoDepth = 0.0f;  // in semitones
};

}  // namespace fb
