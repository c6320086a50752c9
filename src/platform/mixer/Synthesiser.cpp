#include "platform/mixer/Synthesiser.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace fb {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTableSize = 1024;

// A sine by table: the music alone takes a few million oscillator steps at start-up.
const std::array<float, kTableSize + 1>& sineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kTableSize);
    return t;
  }();
  return table;
}

// phase in cycles, 0..1
float sineAt(const std::array<float, kTableSize + 1>& table, float phase) {
  const float x = phase * kTableSize;
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

float oscillator(Wave wave, float phase, float duty, const std::array<float, kTableSize + 1>& table) {
  switch (wave) {
    case Wave::Sine:
      return sineAt(table, phase);
    case Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Square:
      return phase < duty ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
    case Wave::Noise:
      return 0.0f;
  }
  return 0.0f;
}

// The share of the way a one-pole filter moves each sample for a cut-off.
float poleFactor(float cutoff, int sampleRate) {
  if (cutoff <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(sampleRate));
}

}  // namespace

Synthesiser::Synthesiser(int sampleRate, std::uint32_t seed)
    : sampleRate_(sampleRate), noiseState_(seed == 0 ? 0x9e3779b9u : seed) {
  assert(sampleRate > 0);
}

std::vector<float> Synthesiser::silence(float seconds) const {
  return std::vector<float>(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate_) + 0.5f),
                            0.0f);
}

float Synthesiser::noise() {
  // xorshift32: cheap, and the same sequence on every machine.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) * (2.0f / 4294967295.0f) - 1.0f;
}

void Synthesiser::add(const ToneDef& tone, float at, std::vector<float>& mix, bool wrap) {
  if (mix.empty() || tone.duration <= 0.0f) return;
  const auto& table = sineTable();
  const float rate = static_cast<float>(sampleRate_);
  const int count = static_cast<int>(tone.duration * rate);
  const long first = std::lround(at * rate);
  const long size = static_cast<long>(mix.size());

  float frequency = tone.frequency;
  const float sweep = tone.frequencyEnd > 0.0f && tone.frequency > 0.0f && count > 0
                          ? std::exp(std::log(tone.frequencyEnd / tone.frequency) / static_cast<float>(count))
                          : 1.0f;
  // Semitones to a frequency factor, close enough for a wobble of a few semitones.
  const float vibrato = tone.vibratoDepth * 0.05776f;
  const float noiseShare = tone.wave == Wave::Noise ? 1.0f : std::clamp(tone.noise, 0.0f, 1.0f);
  const float low = poleFactor(tone.lowPass, sampleRate_);
  const float high = poleFactor(tone.highPass, sampleRate_);
  const Envelope::Curve envelope = tone.envelope.curve(tone.duration);
  const float dt = 1.0f / rate;
  const float vibratoStep = tone.vibratoHz / rate;
  float phase = 0.0f;
  float vibratoPhase = 0.0f;
  float lowState = 0.0f;
  float highState = 0.0f;
  float t = 0.0f;

  long index = first;
  for (int n = 0; n < count; ++n, ++index, t += dt) {
    if (index >= size) {
      if (!wrap) break;
      index -= size;
    }
    float sample = oscillator(tone.wave, phase, tone.duty, table);
    if (noiseShare > 0.0f) sample += (noise() - sample) * noiseShare;
    if (tone.lowPass > 0.0f) {
      lowState += (sample - lowState) * low;
      sample = lowState;
    }
    if (tone.highPass > 0.0f) {
      highState += (sample - highState) * high;
      sample -= highState;
    }
    if (index >= 0) mix[static_cast<size_t>(index)] += sample * tone.gain * envelope.level(t);

    float step = frequency / rate;
    if (vibrato > 0.0f) {
      step *= 1.0f + vibrato * sineAt(table, vibratoPhase);
      vibratoPhase += vibratoStep;
      if (vibratoPhase >= 1.0f) vibratoPhase -= 1.0f;
    }
    phase += step;
    // A step is below one cycle for every pitch the game asks for (under half the rate).
    while (phase >= 1.0f) phase -= 1.0f;
    frequency *= sweep;
  }
}

SoundClip Synthesiser::finish(std::string name, AudioBus bus, const std::vector<float>& mix) const {
  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  const float scale = peak > kHeadroom ? kHeadroom / peak : 1.0f;
  SoundClip clip;
  clip.name = std::move(name);
  clip.bus = bus;
  clip.sampleRate = sampleRate_;
  clip.samples.resize(mix.size());
  // Rounded by hand rather than by lround, which is a call per sample: the music alone is
  // millions of them.
  const float k = scale * 32767.0f;
  for (size_t i = 0; i < mix.size(); ++i) {
    const float v = mix[i] * k;
    clip.samples[i] = static_cast<std::int16_t>(static_cast<int>(v + (v >= 0.0f ? 0.5f : -0.5f)));
  }
  return clip;
}

}  // namespace fb
