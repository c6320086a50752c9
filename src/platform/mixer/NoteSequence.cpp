#include "platform/mixer/NoteSequence.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/mixer/Synthesiser.h"
#include "platform/services/StartupSlices.h"

namespace fb {

NoteSequence::NoteSequence(float beatsPerMinute, float lengthInBeats) : bpm_(beatsPerMinute), length_(lengthInBeats) {
  assert(beatsPerMinute > 0.0f && lengthInBeats > 0.0f);
}

int NoteSequence::addInstrument(const ToneDef& tone) {
  instruments_.push_back(tone);
  return static_cast<int>(instruments_.size()) - 1;
}

void NoteSequence::add(const Note& note) {
  assert(note.instrument >= 0 && note.instrument < static_cast<int>(instruments_.size()));
  notes_.push_back(note);
}

float NoteSequence::frequencyOf(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

namespace {

// One note as an instrument plays it, made once and mixed in wherever it recurs: a song
// repeats few distinct notes many times, and copying is far cheaper than synthesising.
struct MadeNote {
  int instrument;
  int midi;
  long samples;
  size_t offset;  // into the store of made notes
};

}  // namespace

SoundClip NoteSequence::render(Synthesiser& synth, std::string name, AudioBus bus) const {
  std::vector<float> mix = synth.silence(seconds());
  const float secondsPerBeat = 60.0f / bpm_;
  const float rate = static_cast<float>(synth.sampleRate());
  const long size = static_cast<long>(mix.size());
  std::vector<MadeNote> made;
  std::vector<float> store;
  for (const Note& note : notes_) {
    // The title's track is made in the start-up, a few notes to each of the page's turns.
    StartupSlices::yieldIfDue();
    const ToneDef& instrument = instruments_[static_cast<size_t>(note.instrument)];
    // Noise sounds the same at any note, so all of an instrument's noise notes are one.
    const int midi = instrument.wave == Wave::Noise ? 0 : note.midi;
    const long samples = static_cast<long>(note.beats * secondsPerBeat * rate);
    if (samples <= 0 || size == 0) continue;
    const MadeNote* found = nullptr;
    for (const MadeNote& m : made)
      if (m.instrument == note.instrument && m.midi == midi && m.samples == samples) found = &m;
    if (!found) {
      ToneDef tone = instrument;
      const float base = tone.frequency;
      tone.frequency = frequencyOf(midi);
      // A sweep keeps its shape whatever the note: the same ratio from the note's pitch.
      if (tone.frequencyEnd > 0.0f && base > 0.0f) tone.frequencyEnd *= tone.frequency / base;
      tone.duration = static_cast<float>(samples) / rate;
      std::vector<float> one(static_cast<size_t>(samples), 0.0f);
      synth.add(tone, 0.0f, one);
      made.push_back({note.instrument, midi, samples, store.size()});
      store.insert(store.end(), one.begin(), one.end());
      found = &made.back();
    }
    // Notes that ring past the end of a loop carry on at its start, so it has no seam.
    long index = std::lround(note.beat * secondsPerBeat * rate) % size;
    const float* from = store.data() + found->offset;
    long left = samples;
    while (left > 0) {
      const long run = std::min(left, size - index);
      float* to = mix.data() + index;
      for (long i = 0; i < run; ++i) to[i] += from[i] * note.velocity;
      if (!repeats_) break;
      from += run;
      left -= run;
      index = 0;
    }
  }
  SoundClip clip = synth.finish(std::move(name), bus, mix);
  clip.repeats = repeats_;
  return clip;
}

}  // namespace fb
