#include "presentation/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/mixer/Synthesiser.h"

namespace {

using fb::Envelope;
using fb::NoteSequence;
using fb::ToneDef;
using fb::Wave;

// One note of a bar's rhythm, in beats.
struct Slot {
  float beat;
  float beats;
};

// The tune's rhythms, from sparse to busy; a bar takes one, chosen by the style's busyness.
constexpr int kRhythmCount = 7;
constexpr int kMaxSlots = 8;
struct Rhythm {
  int count;
  Slot slots[kMaxSlots];
};
constexpr Rhythm kRhythms[kRhythmCount] = {
    {2, {{0, 3}, {3, 1}}},
    {2, {{0, 2}, {2, 2}}},
    {3, {{0, 1}, {1, 1}, {2, 2}}},
    {4, {{0, 1.5f}, {1.5f, 0.5f}, {2, 1}, {3, 1}}},
    {4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
    {6, {{0, 0.5f}, {0.5f, 0.5f}, {1, 1}, {2, 0.5f}, {2.5f, 0.5f}, {3, 1}}},
    {8, {{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {1.5f, 0.5f}, {2, 0.5f}, {2.5f, 0.5f}, {3, 0.5f}, {3.5f, 0.5f}}},
};
// The bar that closes a phrase: a long note to rest on.
constexpr Rhythm kCadence = {2, {{0, 1}, {1, 3}}};

// Step offsets of the three notes of a chord built on a scale step.
constexpr int kTriad[3] = {0, 2, 4};

ToneDef drum(Wave wave, float frequency, float gain, Envelope envelope) {
  ToneDef t;
  t.wave = wave;
  t.frequency = frequency;
  t.gain = gain;
  t.envelope = envelope;
  return t;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

MusicComposer::MusicComposer(const MusicStyle& style) : style_(style), random_(style.seed ? style.seed : 1u) {}

std::uint32_t MusicComposer::next() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return random_;
}

// A scale step (0 the tonic, 7 the octave above, negative below) as a MIDI note.
int MusicComposer::pitchOf(int step) const {
  const int octave = floorDiv(step, 7);
  return style_.root + 12 * octave + style_.scale[static_cast<size_t>(step - 7 * octave)];
}

int MusicComposer::nearestChordTone(int from, int chord) const {
  int best = from;
  int bestDistance = 100;
  for (int octave = -2; octave <= 2; ++octave) {
    for (int t : kTriad) {
      const int step = chord + t + 7 * octave;
      const int distance = std::abs(step - from);
      if (distance < bestDistance) {
        best = step;
        bestDistance = distance;
      }
    }
  }
  return best;
}

void MusicComposer::addInstruments(NoteSequence& song) {
  in_.lead = song.addInstrument(style_.lead);
  in_.bass = song.addInstrument(style_.bass);
  if (style_.arp.gain > 0.0f) in_.arp = song.addInstrument(style_.arp);
  if (style_.pad.gain > 0.0f) in_.pad = song.addInstrument(style_.pad);
  const float g = style_.drumGain;
  ToneDef kick = drum(Wave::Sine, 150.0f, 0.6f * g, {0.001f, 0.12f, 0.2f, 0.06f});
  kick.frequencyEnd = 45.0f;
  in_.kick = song.addInstrument(kick);
  ToneDef snare = drum(Wave::Triangle, 190.0f, 0.32f * g, {0.001f, 0.06f, 0.25f, 0.08f});
  snare.noise = 0.7f;
  snare.highPass = 400.0f;
  snare.lowPass = 7000.0f;
  in_.snare = song.addInstrument(snare);
  ToneDef hat = drum(Wave::Noise, 0.0f, 0.11f * g, {0.001f, 0.02f, 0.2f, 0.02f});
  hat.highPass = 7000.0f;
  in_.hat = song.addInstrument(hat);
  ToneDef openHat = drum(Wave::Noise, 0.0f, 0.08f * g, {0.002f, 0.08f, 0.3f, 0.1f});
  openHat.highPass = 6000.0f;
  in_.openHat = song.addInstrument(openHat);
  ToneDef crash = drum(Wave::Noise, 0.0f, 0.1f * g, {0.002f, 0.3f, 0.25f, 0.9f});
  crash.highPass = 3500.0f;
  in_.crash = song.addInstrument(crash);
}

// Eight bars of tune over the chords. Strong beats land on a chord tone near the last note,
// the others step along the scale; bars 4 and 8 rest on a long note, the last on the tonic.
// The same seed writes the same phrase, so a section can come back, and `newEnding` turns
// its last two bars another way.
void MusicComposer::writeTune(NoteSequence& song, int firstBar, const std::array<int, 8>& chords, int lift,
                              bool newEnding, std::uint32_t seed) {
  random_ = seed;
  int step = 4;
  int rhythms[8];
  for (int bar = 0; bar < 8; ++bar) {
    if (newEnding && bar == 6) random_ = seed ^ 0x5bd1e995u;
    const float roll = static_cast<float>(next() % 1000) / 1000.0f;
    const int busyPick = static_cast<int>((style_.busy * 0.8f + roll * 0.45f) * (kRhythmCount - 1));
    // The second half answers the first with its rhythms.
    rhythms[bar] = bar >= 4 && bar < 6 ? rhythms[bar - 4] : std::clamp(busyPick, 0, kRhythmCount - 1);
    const Rhythm& rhythm = bar == 3 || bar == 7 ? kCadence : kRhythms[rhythms[bar]];
    const int chord = chords[static_cast<size_t>(bar)];
    for (int i = 0; i < rhythm.count; ++i) {
      const Slot slot = rhythm.slots[i];
      const bool strong = std::fmod(slot.beat, 2.0f) == 0.0f;
      if (bar == 7 && i == rhythm.count - 1) {
        step = 7 * floorDiv(step + 3, 7);  // the tonic nearest
      } else if (strong) {
        step = nearestChordTone(step + static_cast<int>(next() % 3) - 1, chord);
      } else {
        const int moves[] = {-2, -1, -1, 1, 1, 2};
        step += moves[next() % 6];
        // Drawn back towards the middle of the tune's range.
        if (step > 8) step -= 2;
        if (step < 0) step += 2;
      }
      const float velocity = strong ? 1.0f : 0.78f;
      song.add({static_cast<float>((firstBar + bar) * kBeatsPerBar) + slot.beat, slot.beats * 0.92f,
                pitchOf(step + lift), in_.lead, velocity});
    }
  }
}

// Each note of the bass lasts until the next begins (its own release dies away inside it), so
// that under a resting tune the music never drops to silence.
void MusicComposer::writeBass(NoteSequence& song, int bar, int chord, int figure) {
  const float at = static_cast<float>(bar * kBeatsPerBar);
  const int root = pitchOf(chord) - 24;
  const int fifth = pitchOf(chord + 4) - 24;
  switch (figure) {
    case 0:
      song.add({at, bar % 2 == 1 ? 3.5f : 4.0f, root, in_.bass, 1.0f});
      if (bar % 2 == 1) song.add({at + 3.5f, 0.5f, fifth, in_.bass, 0.7f});
      break;
    case 1:
      for (int e = 0; e < 8; ++e)
        song.add({at + e * 0.5f, 0.5f, root + (e % 4 == 3 ? 12 : 0), in_.bass, e % 2 == 0 ? 1.0f : 0.7f});
      break;
    case 2:
      for (int q = 0; q < 4; ++q) song.add({at + q, 1.0f, q % 2 == 0 ? root : fifth, in_.bass, q == 0 ? 1.0f : 0.8f});
      break;
    default:
      for (int s = 0; s < 16; ++s) song.add({at + s * 0.25f, 0.25f, root, in_.bass, s % 4 == 0 ? 1.0f : 0.55f});
      break;
  }
}

void MusicComposer::writeChordLayer(NoteSequence& song, int bar, int chord, bool arp, bool pad) {
  const float at = static_cast<float>(bar * kBeatsPerBar);
  if (arp && in_.arp >= 0) {
    const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e)
      song.add({at + e * 0.5f, 0.45f, pitchOf(chord + kTriad[order[e]]) - 12, in_.arp, e % 4 == 0 ? 1.0f : 0.7f});
  }
  if (pad && in_.pad >= 0)
    for (int t : kTriad) song.add({at, 4.0f, pitchOf(chord + t) - 12, in_.pad, 1.0f});
}

void MusicComposer::writeDrums(NoteSequence& song, int bar, bool fill, bool busier) {
  const float at = static_cast<float>(bar * kBeatsPerBar);
  // Drums ring for a fixed time whatever the tempo.
  const float beatsPer = style_.bpm / 60.0f;
  auto hit = [&](int instrument, int stepOfBar, float velocity, float seconds) {
    song.add({at + stepOfBar * 0.25f, seconds * beatsPer, 0, instrument, velocity});
  };
  auto groove = [&](const char* pattern, int instrument, float seconds, int upTo) {
    if (!pattern || !*pattern) return;
    for (int s = 0; s < 16 && s < upTo && pattern[s]; ++s) {
      if (pattern[s] == 'x') hit(instrument, s, 1.0f, seconds);
      if (pattern[s] == 'o') hit(instrument, s, 0.55f, seconds);
    }
  };
  const int grooveEnd = fill ? 12 : 16;
  groove(style_.kick, in_.kick, 0.22f, 16);
  groove(style_.snare, in_.snare, 0.16f, grooveEnd);
  groove(style_.hat, in_.hat, 0.05f, 16);
  if (busier && style_.hat && *style_.hat) {
    for (int s = 0; s < 16; s += 2)
      if (style_.hat[s] == '.') hit(in_.hat, s, 0.45f, 0.05f);
    hit(in_.openHat, 14, 0.8f, 0.25f);
  }
  if (fill) {
    const float fillVelocity[4] = {0.7f, 0.5f, 0.85f, 1.0f};
    for (int s = 12; s < 16; ++s) hit(in_.snare, s, fillVelocity[s - 12], 0.14f);
  }
  if (bar % 8 == 0) hit(in_.crash, 0, bar == 0 ? 0.6f : 1.0f, 1.4f);
}

fb::SoundClip MusicComposer::compose(fb::Synthesiser& synth) {
  NoteSequence song(style_.bpm, static_cast<float>(kBars * kBeatsPerBar));
  addInstruments(song);
  const std::uint32_t verseSeed = style_.seed * 2654435761u + 17u;
  const std::uint32_t bridgeSeed = style_.seed * 40503u + 101u;
  const int bridgeFigure[] = {2, 2, 1, 1};
  // Verse, verse with a new ending, bridge, verse an octave up.
  writeTune(song, 0, style_.verseChords, 0, false, verseSeed);
  writeTune(song, 8, style_.verseChords, 0, true, verseSeed);
  writeTune(song, 16, style_.bridgeChords, 2, false, bridgeSeed);
  writeTune(song, 24, style_.verseChords, 7, true, verseSeed);
  for (int bar = 0; bar < kBars; ++bar) {
    const int section = bar / 8;
    const bool bridge = section == 2;
    const int chord =
        bridge ? style_.bridgeChords[static_cast<size_t>(bar % 8)] : style_.verseChords[static_cast<size_t>(bar % 8)];
    writeBass(song, bar, chord, bridge ? bridgeFigure[std::clamp(style_.bassFigure, 0, 3)] : style_.bassFigure);
    writeChordLayer(song, bar, chord, section >= 2, section != 1 || bar % 2 == 0);
    writeDrums(song, bar, bar % 8 == 7, section >= 2);
  }
  return song.render(synth, style_.name, fb::AudioBus::Music);
}

fb::SoundClip MusicComposer::composeSting(fb::Synthesiser& synth, int bars) {
  const float length = static_cast<float>(bars * kBeatsPerBar);
  NoteSequence sting(style_.bpm, length);
  sting.playOnce();
  addInstruments(sting);
  // Up the tonic chord, then the chord held with a crash.
  const int run[] = {0, 2, 4, 7, 9, 11};
  // Legato over a held bass, so the run has no silence between its notes.
  for (int i = 0; i < 6; ++i) sting.add({i * 0.5f, 0.5f, pitchOf(run[i]), in_.lead, 0.8f + 0.04f * i});
  sting.add({0.0f, 3.0f, pitchOf(0) - 24, in_.bass, 0.8f});
  const float hold = length - 3.0f;
  sting.add({3.0f, hold, pitchOf(14), in_.lead, 1.0f});
  for (int t : kTriad) {
    if (in_.pad >= 0) sting.add({3.0f, hold, pitchOf(t), in_.pad, 1.0f});
    if (in_.arp >= 0) sting.add({3.0f, hold * 0.5f, pitchOf(t + 7), in_.arp, 0.8f});
  }
  sting.add({3.0f, hold, pitchOf(0) - 24, in_.bass, 1.0f});
  sting.add({0.0f, 0.3f, 0, in_.kick, 0.8f});
  sting.add({3.0f, 0.4f, 0, in_.kick, 1.0f});
  sting.add({3.0f, 2.0f * style_.bpm / 60.0f, 0, in_.crash, 1.0f});
  return sting.render(synth, style_.name, fb::AudioBus::Music);
}
