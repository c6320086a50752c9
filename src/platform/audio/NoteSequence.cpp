/*
 * Mixes notes timed in beats into one sound clip: each note takes a copy of its instrument's tone,
 * retuned, timed and scaled for that note, and the synthesiser adds it to a common buffer. An
 * instrument must be added before the notes that use its index.
 */
#include "platform/audio/NoteSequence.h"

#include <cassert>
#include <cmath>

#include "platform/audio/Synthesiser.h"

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

void NoteSequence::addEveryBar(const Note& note, float beatsPerBar) {
  // With a length of 8, bars of 4 and a note on beat 1, copies land on 1 and 5. beatsPerBar must
  // be above zero for the loop to end.
  for (float bar = 0.0f; bar + note.beat < length_; bar += beatsPerBar) {
    Note copy = note;
    copy.beat += bar;
    add(copy);
  }
}

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880.
float NoteSequence::frequencyOf(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

SoundClip NoteSequence::render(Synthesiser& synth, std::string name, AudioBus bus) const {
  std::vector<float> mix = synth.silence(seconds());
  const float secondsPerBeat = 60.0f / bpm_;
  for (const Note& note : notes_) {
    ToneDef tone = instruments_[static_cast<size_t>(note.instrument)];
    const float base = tone.frequency;
    tone.frequency = frequencyOf(note.midi);
    // A sweep keeps its shape whatever the note: the same ratio from the note's pitch.
    if (tone.frequencyEnd > 0.0f && base > 0.0f) tone.frequencyEnd *= tone.frequency / base;
    tone.duration = note.beats * secondsPerBeat;
    tone.gain *= note.velocity;
    synth.add(tone, note.beat * secondsPerBeat, mix, true);
  }
  return synth.finish(std::move(name), bus, mix);
}

}  // namespace fb
