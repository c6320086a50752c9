/*
 * Describes the game's music as data and renders a track on request by name. Each style function
 * fills a MusicStyle with tempo, key, chords, voices and drum patterns, building its voices from a
 * few shared envelopes. MakeMusic finds the style whose name matches, hands it to a MusicComposer
 * with a synthesiser, and lowers the result to sit under the effects. The closing sting takes a
 * path of its own, as a variation on the meadow.
 */
#include "presentation/GameMusic.h"

#include <string>

#include "platform/mixer/Synthesiser.h"
#include "presentation/MusicComposer.h"

namespace {

using fb::Envelope;
using fb::ToneDef;
using fb::Wave;

// Each table gives a scale's seven notes as semitones above the root. Minor and dorian differ only
// in the sixth (8 or 9), major and lydian only in the fourth (5 or 6). In C major with root 72,
// the fifth note is 72 + 7 = 79, a G.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kPhrygian{0, 1, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};

ToneDef voice(Wave wave, float gain, Envelope envelope, float lowPass = 0.0f) {
  ToneDef t;
  t.wave = wave;
  t.gain = gain;
  t.envelope = envelope;
  t.lowPass = lowPass;
  return t;
}

constexpr Envelope kPluck{0.004f, 0.12f, 0.35f, 0.06f};
constexpr Envelope kBell{0.002f, 0.35f, 0.15f, 0.2f};
constexpr Envelope kSoft{0.03f, 0.2f, 0.6f, 0.12f};
constexpr Envelope kBass{0.004f, 0.1f, 0.55f, 0.04f};
constexpr Envelope kPad{0.4f, 0.5f, 0.7f, 0.6f};

// Comes with the kPluck envelope; a style that wants another one overwrites it afterwards, as
// windmillWorks does.
ToneDef squareLead(float duty, float gain, float lowPass) {
  ToneDef t = voice(Wave::Square, gain, kPluck, lowPass);
  t.duty = duty;
  return t;
}

// Works on its own copy of the tone, so it can wrap a voice call in one expression.
ToneDef withVibrato(ToneDef t, float hz, float depth) {
  t.vibratoHz = hz;
  t.vibratoDepth = depth;
  return t;
}

MusicStyle title() {
  MusicStyle m;
  // Names tie a style to its request: MakeMusic compares them exactly, and IsMusicName must accept
  // the same ones, or a name it approves would yield an empty clip.
  m.name = std::string(kTitleMusic);
  m.bpm = 92.0f;
  m.root = 72;  // C major
  m.scale = kMajor;
  // Chord numbers run from 0 to 6, matching the indexes of a seven-note scale, and each list holds
  // eight of them.
  m.verseChords = {0, 5, 3, 4, 0, 5, 1, 4};
  m.bridgeChords = {3, 4, 2, 5, 3, 4, 3, 4};
  m.lead = withVibrato(voice(Wave::Sine, 0.3f, kBell), 5.0f, 0.08f);
  m.bass = voice(Wave::Triangle, 0.34f, kSoft, 900.0f);
  m.arp = voice(Wave::Triangle, 0.1f, kBell);
  m.pad = withVibrato(voice(Wave::Triangle, 0.06f, kPad, 1500.0f), 4.0f, 0.06f);
  // Drum patterns are sixteen characters long in each style; keep the three the same length when
  // editing.
  m.kick = "x.......x.....o.";
  m.snare = "........x.......";
  m.hat = "....o.......o...";
  m.drumGain = 0.6f;
  m.busy = 0.25f;
  m.bassFigure = 0;
  m.seed = 11;
  return m;
}

MusicStyle meadow() {
  MusicStyle m;
  m.name = "MusicMeadow";
  m.bpm = 128.0f;
  m.root = 79;  // G major, bouncy
  m.scale = kMajor;
  m.verseChords = {0, 3, 4, 0, 5, 3, 1, 4};
  m.bridgeChords = {3, 0, 4, 5, 3, 0, 1, 4};
  m.lead = squareLead(0.25f, 0.15f, 3800.0f);
  m.bass = voice(Wave::Square, 0.2f, kBass, 700.0f);
  // No pad or drumGain is set here, so both stay at the MusicStyle defaults, and the sting that
  // starts from this style inherits that drumGain.
  m.arp = voice(Wave::Triangle, 0.09f, kPluck);
  m.kick = "x...x...x...x...";
  m.snare = "....x.......x..o";
  m.hat = "..x...x...x...x.";
  m.busy = 0.55f;
  m.bassFigure = 2;
  m.seed = 23;
  return m;
}

MusicStyle lavaFields() {
  MusicStyle m;
  m.name = "MusicLavaFields";
  m.bpm = 116.0f;
  m.root = 74;  // D phrygian: dark and hot
  // The phrygian second lies one semitone above the root, so chord 1 in the lists below starts at
  // 74 + 1 = 75, which gives the style its tension.
  m.scale = kPhrygian;
  m.verseChords = {0, 0, 1, 0, 5, 6, 1, 0};
  m.bridgeChords = {5, 6, 0, 1, 5, 3, 1, 1};
  m.lead = voice(Wave::Saw, 0.14f, kSoft, 1600.0f);
  // A saw wave is rich in overtones; the low cutoff, 420 against the meadow bass's 700, takes the
  // edge off.
  m.bass = voice(Wave::Saw, 0.3f, kBass, 420.0f);
  m.pad = voice(Wave::Saw, 0.045f, kPad, 700.0f);
  m.kick = "x..x..x.x..x....";
  m.snare = "....x.......x...";
  m.hat = "x.o.x.o.x.o.x.o.";
  m.drumGain = 1.15f;
  m.busy = 0.45f;
  m.bassFigure = 1;
  m.seed = 37;
  return m;
}

MusicStyle windmillWorks() {
  MusicStyle m;
  m.name = "MusicWindmillWorks";
  m.bpm = 136.0f;
  m.root = 69;  // A dorian, clockwork
  m.scale = kDorian;
  m.verseChords = {0, 0, 3, 3, 0, 0, 6, 4};
  m.bridgeChords = {2, 3, 4, 3, 2, 3, 6, 4};
  m.lead = squareLead(0.5f, 0.12f, 2600.0f);
  // Replaces only the envelope; the wave, duty, gain and cutoff from squareLead stay.
  m.lead.envelope = {0.002f, 0.05f, 0.2f, 0.03f};
  m.bass = voice(Wave::Square, 0.18f, {0.002f, 0.05f, 0.4f, 0.02f}, 600.0f);
  m.arp = squareLead(0.125f, 0.06f, 3000.0f);
  m.kick = "x.......x.x.....";
  m.snare = "....x..o....x...";
  m.hat = "xoxoxoxoxoxoxoxo";
  m.drumGain = 0.9f;
  m.busy = 0.75f;
  m.bassFigure = 3;
  m.seed = 41;
  return m;
}

MusicStyle glacier() {
  MusicStyle m;
  m.name = "MusicGlacier";
  m.bpm = 100.0f;
  m.root = 76;  // E minor, wide and cold
  m.scale = kMinor;
  m.verseChords = {0, 5, 2, 6, 0, 5, 3, 4};
  m.bridgeChords = {5, 6, 0, 4, 5, 6, 3, 4};
  m.lead = withVibrato(voice(Wave::Triangle, 0.2f, kBell), 5.5f, 0.12f);
  m.bass = voice(Wave::Sine, 0.42f, kSoft);
  m.arp = voice(Wave::Sine, 0.11f, kBell);
  // The vibrato goes around the finished voice, so gain, envelope and cutoff are set first and
  // left untouched.
  m.pad = withVibrato(voice(Wave::Triangle, 0.05f, kPad, 1200.0f), 3.0f, 0.08f);
  m.kick = "x.........x.....";
  m.snare = "........x.......";
  m.hat = "....o.......o.o.";
  m.drumGain = 0.75f;
  m.busy = 0.3f;
  m.bassFigure = 0;
  m.seed = 53;
  return m;
}

MusicStyle frostFinale() {
  MusicStyle m;
  m.name = "MusicFrostFinale";
  // The fastest of the styles: a beat lasts 60 / 148, about 0.41 s, against 0.65 s in the title at
  // 92.
  m.bpm = 148.0f;
  m.root = 71;  // B minor, driving to the end
  m.scale = kMinor;
  m.verseChords = {0, 5, 3, 4, 0, 5, 6, 4};
  m.bridgeChords = {3, 4, 5, 5, 3, 4, 6, 6};
  m.lead = voice(Wave::Saw, 0.13f, kPluck, 3000.0f);
  m.bass = voice(Wave::Saw, 0.26f, kBass, 650.0f);
  m.arp = squareLead(0.25f, 0.07f, 2500.0f);
  m.kick = "x...x...x...x...";
  m.snare = "....x.......x...";
  m.hat = "xxoxxxoxxxoxxxox";
  m.drumGain = 1.1f;
  m.busy = 0.8f;
  m.bassFigure = 1;
  m.seed = 67;
  return m;
}

MusicStyle nightFrost() {
  MusicStyle m;
  m.name = "MusicNightFrost";
  m.bpm = 108.0f;
  // The lowest root of the styles, thirteen semitones under the meadow's 79.
  m.root = 66;  // F sharp minor, hushed
  m.scale = kMinor;
  m.verseChords = {0, 6, 5, 6, 0, 3, 5, 4};
  m.bridgeChords = {3, 2, 5, 4, 3, 2, 1, 4};
  m.lead = withVibrato(voice(Wave::Triangle, 0.22f, kSoft, 2000.0f), 4.5f, 0.1f);
  m.bass = voice(Wave::Triangle, 0.36f, kBass, 500.0f);
  m.arp = voice(Wave::Sine, 0.1f, kBell);
  m.pad = voice(Wave::Saw, 0.035f, kPad, 900.0f);
  m.kick = "x.....x...x.....";
  m.snare = "....o.......x...";
  m.hat = "..o...o...o...o.";
  m.drumGain = 0.8f;
  m.busy = 0.4f;
  m.bassFigure = 2;
  m.seed = 79;
  return m;
}

MusicStyle chestRoom() {
  MusicStyle m;
  m.name = std::string(kChestRoomMusic);
  m.bpm = 120.0f;
  m.root = 77;  // F lydian, a music box of treasure
  // The raised fourth colours the bridge: its chord 3 starts at 77 + 6 = 83, where plain major
  // would give 82.
  m.scale = kLydian;
  m.verseChords = {0, 1, 0, 4, 0, 1, 5, 4};
  m.bridgeChords = {3, 4, 5, 1, 3, 4, 1, 4};
  m.lead = voice(Wave::Sine, 0.26f, kBell);
  m.bass = voice(Wave::Triangle, 0.36f, {0.002f, 0.08f, 0.2f, 0.04f});
  m.arp = voice(Wave::Triangle, 0.09f, kBell);
  // A faint held chord under the bells, so the room is never quite silent between them.
  m.pad = voice(Wave::Sine, 0.04f, kPad);
  m.kick = "x.......x.......";
  m.snare = "....x.......x...";
  m.hat = "o.oxo.oxo.oxo.ox";
  m.drumGain = 0.7f;
  m.busy = 0.6f;
  m.bassFigure = 2;
  m.seed = 97;
  return m;
}

MusicStyle completeSting() {
  // Starts from the whole meadow style, so its scale, chords, bass, arpeggio, drums and seed carry
  // over. A change to the meadow therefore changes the sting too, except for what is overwritten
  // below.
  MusicStyle m = meadow();
  m.name = std::string(kCompleteSting);
  m.bpm = 120.0f;
  m.root = 72;
  m.pad = voice(Wave::Triangle, 0.07f, {0.02f, 0.3f, 0.7f, 1.2f}, 2000.0f);
  // A longer envelope on the meadow's lead; its square wave and cutoff remain.
  m.lead.envelope = {0.004f, 0.2f, 0.5f, 0.8f};
  return m;
}

}  // namespace

// Answers from the names alone, without building a style or rendering sound.
bool IsMusicName(std::string_view name) {
  if (name == kTitleMusic || name == kChestRoomMusic || name == kCompleteSting) return true;
  for (std::string_view theme : kThemeMusic)
    if (name == theme) return true;
  return false;
}

namespace {

// The music sits under the effects: every track is made this far below full scale's headroom.
constexpr float kMusicLevel = 0.67f;

fb::SoundClip underEffects(fb::SoundClip clip) {
  // The cast drops the fraction towards zero: 32767 becomes 21953. A factor below 1 cannot push a
  // sample out of the 16-bit range.
  for (std::int16_t& sample : clip.samples) sample = static_cast<std::int16_t>(sample * kMusicLevel);
  return clip;
}

}  // namespace

fb::SoundClip MakeMusic(std::string_view name) {
  // Each track from a seed of its own, so making one never changes another.
  fb::Synthesiser synth(fb::Synthesiser::kSampleRate, 4049u + static_cast<std::uint32_t>(name.size()));
  // Handled ahead of the table, because the sting is not listed there and is rendered by
  // composeSting instead of compose.
  if (name == kCompleteSting) return underEffects(MusicComposer(completeSting()).composeSting(synth, 2));
  MusicStyle (*const styles[])() = {title,   meadow,      lavaFields, windmillWorks,
                                    glacier, frostFinale, nightFrost, chestRoom};
  for (auto style : styles) {
    // The name is known only once the style is built, so styles are built in turn until one
    // matches; only that one is rendered. A new style must be added to the table to be found.
    MusicStyle m = style();
    if (m.name == name) return underEffects(MusicComposer(m).compose(synth));
  }
  // An unknown name gets a default-constructed clip rather than an error.
  return {};
}
