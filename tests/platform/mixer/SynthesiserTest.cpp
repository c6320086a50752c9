/*
 * Measures the sample buffers that the synthesiser fills. The tests add tones to a silent mix at
 * times in seconds, then check peaks and sign changes over ranges of sample indices, so the rate
 * given to the constructor decides which index a time falls on. The later tests go on to finished
 * clips of 16-bit samples, made directly or by rendering a note sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/mixer/NoteSequence.h"
#include "platform/mixer/Synthesiser.h"

namespace {

// Clamps the range to the mix, and an empty range gives 0.
float peakOf(const std::vector<float>& mix, size_t from, size_t to) {
  float peak = 0.0f;
  for (size_t i = from; i < to && i < mix.size(); ++i) peak = std::max(peak, std::abs(mix[i]));
  return peak;
}

// Has no clamp, so `to` must not exceed the mix size. Zero counts as positive, so silence adds no
// changes.
int signChanges(const std::vector<float>& mix, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (mix[i - 1] < 0.0f) != (mix[i] < 0.0f) ? 1 : 0;
  return n;
}

}  // namespace

TEST(SynthesiserTest, ToneSoundsOnlyWhereItWasPlaced) {
  fb::Synthesiser synth(1000);
  std::vector<float> mix = synth.silence(1.0f);
  ASSERT_EQ(mix.size(), 1000u);
  fb::ToneDef tone;
  tone.frequency = 50.0f;
  tone.duration = 0.3f;
  synth.add(tone, 0.2f, mix);
  EXPECT_EQ(peakOf(mix, 0, 200), 0.0f);
  EXPECT_GT(peakOf(mix, 200, 500), 0.3f);
  EXPECT_EQ(peakOf(mix, 500, 1000), 0.0f);
  // About 50 cycles a second: two sign changes each.
  EXPECT_NEAR(signChanges(mix, 205, 495), 29, 2);
}

TEST(SynthesiserTest, SweepEndsAtItsFrequencyAndLoopsWrap) {
  fb::Synthesiser synth(8000);
  std::vector<float> mix = synth.silence(1.0f);
  fb::ToneDef sweep;
  sweep.wave = fb::Wave::Square;
  sweep.frequency = 100.0f;
  sweep.frequencyEnd = 400.0f;
  sweep.duration = 1.0f;
  synth.add(sweep, 0.0f, mix);
  // Sign changes per tenth of a second: about 20 at the start, about 80 at the end.
  EXPECT_NEAR(signChanges(mix, 0, 800), 23, 4);
  // A straight rise from 100 to 400 Hz averages 385 Hz over the last tenth, or 77 changes, inside
  // the tolerance.
  EXPECT_NEAR(signChanges(mix, 7200, 8000), 75, 6);

  std::vector<float> loop = synth.silence(1.0f);
  fb::ToneDef tail;
  tail.duration = 0.5f;
  // Runs from 0.75 s to 1.25 s, so the last 0.25 s wraps onto samples 0 to 2000.
  synth.add(tail, 0.75f, loop, true);
  EXPECT_GT(peakOf(loop, 0, 2000), 0.1f);  // the part past the end came round
  EXPECT_EQ(peakOf(loop, 2100, 6000), 0.0f);
}

TEST(SynthesiserTest, FinishedClipsNeverReachFullScaleAndRepeat) {
  auto make = [] {
    fb::Synthesiser synth(8000, 7);
    std::vector<float> mix = synth.silence(0.5f);
    fb::ToneDef loud;
    loud.wave = fb::Wave::Noise;
    // Gain 3, added twice, overdrives the mix, so finish() has to bring the level down.
    loud.gain = 3.0f;
    loud.duration = 0.5f;
    synth.add(loud, 0.0f, mix);
    synth.add(loud, 0.0f, mix);
    return synth.finish("Loud", fb::AudioBus::Effects, mix);
  };
  const fb::SoundClip clip = make();
  EXPECT_EQ(clip.samples.size(), 4000u);
  EXPECT_FLOAT_EQ(clip.duration(), 0.5f);
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, static_cast<int>(fb::Synthesiser::kHeadroom * 32767.0f) + 1);
  EXPECT_GT(peak, 20000);
  EXPECT_EQ(make().samples, clip.samples);  // the same seed makes the same sound
}

TEST(SynthesiserTest, SequenceRendersItsLengthWithNotesAtTheirBeats) {
  fb::Synthesiser synth(8000);
  fb::NoteSequence music(120.0f, 8.0f);  // four seconds
  fb::ToneDef bell;
  bell.envelope.sustain = 1.0f;
  const int instrument = music.addInstrument(bell);
  // At 120 beats a minute, beat 2 is sample 8000 and the note ends at sample 12000.
  music.add({2.0f, 1.0f, 69, instrument, 1.0f});  // one second in, half a second long
  const fb::SoundClip clip = music.render(synth, "Tune", fb::AudioBus::Music);
  ASSERT_EQ(clip.samples.size(), 32000u);
  EXPECT_EQ(clip.bus, fb::AudioBus::Music);
  auto loudest = [&](size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
    return peak;
  };
  EXPECT_EQ(loudest(0, 8000), 0);
  EXPECT_GT(loudest(8000, 12000), 1000);
  EXPECT_EQ(loudest(12100, 32000), 0);
  // Note 81 is an octave, twelve semitones, above 69.
  EXPECT_NEAR(fb::NoteSequence::frequencyOf(81), 880.0f, 0.01f);
}
