#pragma once
#include <vector>

#include "platform/mixer/SoundClip.h"
#include "platform/mixer/ToneDef.h"

namespace fb {

class Synthesiser;

// A loop of music written as notes on a beat grid, played by a few instruments (tones whose
// frequency and duration each note sets). Notes that ring past the end of the loop carry on
// at its start, so the loop repeats without a seam. Each distinct note is synthesised once and
// copied to every place it recurs, which keeps a long song cheap to make.
class NoteSequence {
 public:
  struct Note {
    float beat = 0.0f;   // start, in beats from the loop's start
    float beats = 1.0f;  // length
    int midi = 60;       // pitch as a MIDI note number (60 is middle C); ignored by noise
    int instrument = 0;  // index into the instruments
    float velocity = 1.0f;
  };

  NoteSequence(float beatsPerMinute, float lengthInBeats);

  // Returns the instrument's index.
  int addInstrument(const ToneDef& tone);
  void add(const Note& note);

  float seconds() const { return length_ * 60.0f / bpm_; }
  float beatsPerMinute() const { return bpm_; }
  // A sting: played once on the music bus instead of repeating. Notes past its end are cut.
  void playOnce() { repeats_ = false; }
  SoundClip render(Synthesiser& synth, std::string name, AudioBus bus) const;

  static float frequencyOf(int midi);

 private:
  float bpm_;
  float length_;
  std::vector<ToneDef> instruments_;
  std::vector<Note> notes_;
  bool repeats_ = true;
};

}  // namespace fb
