#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/mixer/NoteSequence.h"
#include "platform/mixer/SoundClip.h"
#include "platform/mixer/ToneDef.h"

namespace fb {
class Synthesiser;
}

// What makes one piece of the game's music its own: tempo, key and mode, chords, the sound
// of each instrument and the drum grooves. The composer turns it into 32 bars.
struct MusicStyle {
  std::string name;
  float bpm = 120.0f;
  int root = 60;                                           // MIDI note of the key's tonic, in the lead's octave
  std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};          // semitones of the mode's seven steps
  std::array<int, 8> verseChords{0, 0, 3, 4, 0, 5, 3, 4};  // scale step of each bar's chord
  std::array<int, 8> bridgeChords{5, 3, 0, 4, 5, 3, 1, 4};
  fb::ToneDef lead;
  fb::ToneDef bass;
  fb::ToneDef arp;  // chord tones under the tune in the later sections; gain 0 for none
  fb::ToneDef pad;  // held chords; gain 0 for none
  // Drum grooves as sixteen steps a bar, 'x' loud, 'o' soft, '.' rest; empty for none.
  const char* kick = "x.......x.......";
  const char* snare = "....x.......x...";
  const char* hat = "..x...x...x...x.";
  float drumGain = 1.0f;
  // How busy the tune is: 0 long notes, 1 mostly eighths.
  float busy = 0.5f;
  // Bass figure: 0 held roots, 1 eighth-note roots with octave jumps, 2 root and fifth on the
  // beat, 3 sixteenth-note pulse.
  int bassFigure = 1;
  std::uint32_t seed = 1;
};

// Writes a style as a song of 32 bars: a verse, the verse again with a new ending, a bridge
// on other chords, and the verse once more an octave up with the arpeggio under it. Melody,
// bass and drums change from section to section and each eighth bar ends on a fill, so the
// loop is not heard as a loop within a level.
class MusicComposer {
 public:
  static constexpr int kBars = 32;
  static constexpr int kBeatsPerBar = 4;

  explicit MusicComposer(const MusicStyle& style);
  fb::SoundClip compose(fb::Synthesiser& synth);
  // A short flourish on the style's key that plays once: the level-complete sting.
  fb::SoundClip composeSting(fb::Synthesiser& synth, int bars);

 private:
  struct Instruments {
    int lead = -1, bass = -1, arp = -1, pad = -1, kick = -1, snare = -1, hat = -1, openHat = -1, crash = -1;
  };
  void addInstruments(fb::NoteSequence& song);
  int pitchOf(int step) const;
  std::uint32_t next();
  int nearestChordTone(int from, int chord) const;
  void writeTune(fb::NoteSequence& song, int firstBar, const std::array<int, 8>& chords, int lift, bool newEnding,
                 std::uint32_t seed);
  void writeBass(fb::NoteSequence& song, int bar, int chord, int figure);
  void writeChordLayer(fb::NoteSequence& song, int bar, int chord, bool arp, bool pad);
  void writeDrums(fb::NoteSequence& song, int bar, bool fill, bool busier);

  MusicStyle style_;
  Instruments in_;
  std::uint32_t random_;
};
