/*
 * Synthesises the game's sound effects in code and hands them, with the music, to the audio
 * service. Each recipe opens a silent mix of fixed length, adds tones at start times in seconds
 * and finishes it as a named clip. MakeGameSounds runs the recipes through one shared synthesiser
 * and levels all but the beam's hum; GameSoundClips keeps the result, and AddGameSounds gives it
 * to an audio service. AddMusic works apart from that list, with its own store of tracks made on
 * demand. Clips are looked up by name, so the names given in the recipes must stay as callers
 * spell them.
 */
#include "presentation/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/mixer/AudioService.h"
#include "platform/mixer/NoteSequence.h"
#include "platform/mixer/Synthesiser.h"
#include "platform/services/StartupSlices.h"
#include "presentation/GameMusic.h"

namespace {

using fb::AudioBus;
using fb::Envelope;
using fb::NoteSequence;
using fb::Synthesiser;
using fb::ToneDef;
using fb::Wave;

// Fixed, so each call of MakeGameSounds starts its synthesiser from the same seed.
constexpr std::uint32_t kSeed = 20261;

// Fills in what every recipe needs; glide, filters, vibrato and duty keep ToneDef's defaults until
// the caller sets them on the returned copy. Noise tones pass a frequency of 0.
ToneDef tone(Wave wave, float frequency, float duration, float gain, Envelope envelope = {}) {
  ToneDef t;
  t.wave = wave;
  t.frequency = frequency;
  t.duration = duration;
  t.gain = gain;
  t.envelope = envelope;
  return t;
}

constexpr Envelope kPluck{0.002f, 0.06f, 0.25f, 0.05f};
constexpr Envelope kHit{0.001f, 0.03f, 0.4f, 0.08f};
constexpr Envelope kSwell{0.08f, 0.1f, 0.8f, 0.3f};

// A blip gliding up a fifth, from 660 to 990 Hz. AddGameSounds picks this clip by its name, so the
// two strings must change together.
fb::SoundClip button(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.08f);
  ToneDef blip = tone(Wave::Square, 660.0f, 0.07f, 0.25f, kPluck);
  blip.frequencyEnd = 990.0f;
  blip.lowPass = 3500.0f;
  s.add(blip, 0.0f, mix);
  return s.finish("Button", AudioBus::Effects, mix);
}

// Ice taking hold: a burst of bright noise over a few glassy pings. Played higher at each
// stage of the freeze.
fb::SoundClip crackle(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.3f);
  ToneDef hiss = tone(Wave::Noise, 0.0f, 0.25f, 0.45f, {0.001f, 0.04f, 0.3f, 0.15f});
  hiss.highPass = 2500.0f;
  s.add(hiss, 0.0f, mix);
  const float pings[] = {2637.0f, 3520.0f, 3136.0f, 4186.0f};
  // Pings start at 0, 0.025, 0.05 and 0.075 s, each before the one ahead of it has ended, and the
  // last is over at 0.165 s, inside the hiss.
  for (int i = 0; i < 4; ++i) s.add(tone(Wave::Sine, pings[i], 0.09f, 0.2f, kPluck), 0.025f * i, mix);
  return s.finish("Crackle", AudioBus::Effects, mix);
}

// Three layers: high-passed noise for the break, a falling triangle for weight, and six short
// sines as the pieces scatter.
fb::SoundClip shatter(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.7f);
  ToneDef smash = tone(Wave::Noise, 0.0f, 0.6f, 0.7f, {0.001f, 0.08f, 0.35f, 0.4f});
  smash.highPass = 1200.0f;
  s.add(smash, 0.0f, mix);
  ToneDef body = tone(Wave::Triangle, 320.0f, 0.25f, 0.35f, kHit);
  body.frequencyEnd = 120.0f;
  s.add(body, 0.0f, mix);
  const float shards[] = {3951.0f, 2960.0f, 4699.0f, 3520.0f, 5274.0f, 3136.0f};
  // The shards start from 0.04 s to 0.34 s, after the first smash; the last ends at 0.46 s, while
  // the noise still has until 0.6 s.
  for (int i = 0; i < 6; ++i) s.add(tone(Wave::Sine, shards[i], 0.12f, 0.16f, kPluck), 0.04f + 0.06f * i, mix);
  return s.finish("Shatter", AudioBus::Effects, mix);
}

// The weight comes from a sine dropping from 140 to 45 Hz; the short noise below 600 Hz only marks
// the contact.
fb::SoundClip thud(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.35f);
  ToneDef drop = tone(Wave::Sine, 140.0f, 0.32f, 0.9f, {0.002f, 0.08f, 0.5f, 0.15f});
  drop.frequencyEnd = 45.0f;
  s.add(drop, 0.0f, mix);
  ToneDef knock = tone(Wave::Noise, 0.0f, 0.08f, 0.4f, kHit);
  knock.lowPass = 600.0f;
  s.add(knock, 0.0f, mix);
  return s.finish("Thud", AudioBus::Effects, mix);
}

fb::SoundClip coin(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.3f);
  s.add(tone(Wave::Square, 988.0f, 0.07f, 0.2f, kPluck), 0.0f, mix);
  ToneDef second = tone(Wave::Square, 1319.0f, 0.22f, 0.2f, {0.002f, 0.05f, 0.5f, 0.12f});
  second.lowPass = 5000.0f;
  // Starts 5 ms before the first note's 0.07 s are up, so the step up a fourth has no gap. It ends
  // at 0.285 s in a mix of 0.3 s.
  s.add(second, 0.065f, mix);
  return s.finish("Coin", AudioBus::Effects, mix);
}

fb::SoundClip coinTick(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.06f);
  s.add(tone(Wave::Triangle, 1760.0f, 0.05f, 0.35f, kPluck), 0.0f, mix);
  s.add(tone(Wave::Sine, 2637.0f, 0.04f, 0.2f, kPluck), 0.005f, mix);
  return s.finish("CoinTick", AudioBus::Effects, mix);
}

// A saw sliding from 440 to 90 Hz with a wobble of 9 Hz, its edge dulled by the low-pass, over a
// burst of low noise at the start.
fb::SoundClip death(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.9f);
  ToneDef fall = tone(Wave::Saw, 440.0f, 0.85f, 0.45f, {0.005f, 0.1f, 0.7f, 0.35f});
  fall.frequencyEnd = 90.0f;
  fall.lowPass = 1400.0f;
  fall.vibratoHz = 9.0f;
  fall.vibratoDepth = 0.6f;
  s.add(fall, 0.0f, mix);
  ToneDef burst = tone(Wave::Noise, 0.0f, 0.3f, 0.35f, kHit);
  burst.lowPass = 900.0f;
  s.add(burst, 0.0f, mix);
  return s.finish("Death", AudioBus::Effects, mix);
}

// Three quick notes climb the C major chord, then the chord is held with the upper C on top.
fb::SoundClip fanfare(Synthesiser& s) {
  std::vector<float> mix = s.silence(1.5f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int i = 0; i < 3; ++i) s.add(tone(Wave::Square, notes[i], 0.14f, 0.18f, kPluck), 0.12f * i, mix);
  // The held chord leaves out notes[1], the E, which has just been heard in the run. It enters at
  // 0.36 s, three steps of 0.12 s, so it falls where a fourth note of the run would. Ending at
  // 1.46 s, it nearly fills the mix.
  for (float f : {notes[0], notes[2], notes[3]}) {
    ToneDef chord = tone(Wave::Triangle, f, 1.1f, 0.3f, {0.01f, 0.2f, 0.6f, 0.5f});
    chord.vibratoHz = 5.0f;
    chord.vibratoDepth = 0.15f;
    s.add(chord, 0.36f, mix);
  }
  s.add(tone(Wave::Square, notes[3], 0.9f, 0.12f, {0.01f, 0.2f, 0.5f, 0.5f}), 0.36f, mix);
  return s.finish("Fanfare", AudioBus::Effects, mix);
}

fb::SoundClip chestOpen(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.6f);
  ToneDef creak = tone(Wave::Saw, 180.0f, 0.35f, 0.3f, {0.02f, 0.1f, 0.6f, 0.1f});
  creak.frequencyEnd = 300.0f;
  creak.lowPass = 900.0f;
  // At 23 Hz the vibrato is too quick to hear as a waver and roughens the creak instead.
  creak.vibratoHz = 23.0f;
  creak.vibratoDepth = 0.8f;
  s.add(creak, 0.0f, mix);
  ToneDef pop = tone(Wave::Sine, 500.0f, 0.2f, 0.5f, kHit);
  pop.frequencyEnd = 1200.0f;
  // The pop comes in 0.02 s before the creak ends, so the two join.
  s.add(pop, 0.33f, mix);
  return s.finish("ChestOpen", AudioBus::Effects, mix);
}

fb::SoundClip keySpent(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.18f);
  s.add(tone(Wave::Triangle, 2093.0f, 0.12f, 0.3f, kPluck), 0.0f, mix);
  s.add(tone(Wave::Triangle, 2794.0f, 0.12f, 0.25f, kPluck), 0.05f, mix);
  ToneDef click = tone(Wave::Noise, 0.0f, 0.03f, 0.3f, kHit);
  click.highPass = 3000.0f;
  s.add(click, 0.0f, mix);
  return s.finish("KeySpent", AudioBus::Effects, mix);
}

fb::SoundClip bestPrize(Synthesiser& s) {
  std::vector<float> mix = s.silence(1.4f);
  // MIDI notes: C, E and G from 72, the same an octave higher, then the C at 96. The synthesiser
  // wants hertz, hence frequencyOf.
  const int run[] = {72, 76, 79, 84, 88, 91, 96};
  for (int i = 0; i < 7; ++i)
    s.add(tone(Wave::Triangle, NoteSequence::frequencyOf(run[i]), 0.3f, 0.22f, kPluck), 0.07f * i, mix);
  for (int midi : {72, 76, 79, 84}) {
    ToneDef shine = tone(Wave::Sine, NoteSequence::frequencyOf(midi), 0.9f, 0.2f, kSwell);
    shine.vibratoHz = 6.0f;
    shine.vibratoDepth = 0.2f;
    // Enters just after the run's last note, which starts at 0.42 s, and ends at 1.4 s, exactly
    // the length of the mix: a longer or later chord needs a longer silence above.
    s.add(shine, 0.5f, mix);
  }
  return s.finish("BestPrize", AudioBus::Effects, mix);
}

// The beam's voice: a soft open fifth with a slow shimmer from two strings a hertz apart.
// Every part has whole cycles in the loop's second, so it repeats without a click.
fb::SoundClip hum(Synthesiser& s) {
  std::vector<float> mix = s.silence(1.0f);
  // Full level from the first sample to the last; a fade at either end would be heard as a pulse
  // on each repeat.
  constexpr Envelope kFlat{0.0f, 0.0f, 1.0f, 0.0f};
  s.add(tone(Wave::Sine, 392.0f, 1.0f, 0.3f, kFlat), 0.0f, mix, true);
  // Against the 392 Hz string this beats once a second, so the shimmer too comes round exactly
  // with the loop. A frequency such as 392.5 Hz would stop on a half cycle and break the join.
  s.add(tone(Wave::Sine, 393.0f, 1.0f, 0.22f, kFlat), 0.0f, mix, true);
  s.add(tone(Wave::Sine, 588.0f, 1.0f, 0.12f, kFlat), 0.0f, mix, true);
  ToneDef under = tone(Wave::Triangle, 196.0f, 1.0f, 0.14f, kFlat);
  under.lowPass = 900.0f;
  s.add(under, 0.0f, mix, true);
  s.add(tone(Wave::Sine, 1176.0f, 1.0f, 0.04f, kFlat), 0.0f, mix, true);
  return s.finish("Hum", AudioBus::Effects, mix);
}

// The gauge has run dry: the beam's note falls away and sputters.
fb::SoundClip beamDry(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.45f);
  ToneDef fall = tone(Wave::Square, 392.0f, 0.35f, 0.16f, {0.004f, 0.1f, 0.5f, 0.15f});
  fall.frequencyEnd = 110.0f;
  fall.duty = 0.3f;
  fall.lowPass = 2200.0f;
  s.add(fall, 0.0f, mix);
  for (int i = 0; i < 3; ++i) {
    // Each sputter is weaker than the last: gains of 0.18, 0.14 and 0.10 at 0.12, 0.21 and 0.30 s.
    // The third ends at 0.35 s, together with the falling note.
    ToneDef fizz = tone(Wave::Noise, 0.0f, 0.05f, 0.18f - 0.04f * i, kHit);
    fizz.highPass = 1500.0f;
    s.add(fizz, 0.12f + 0.09f * i, mix);
  }
  return s.finish("BeamDry", AudioBus::Effects, mix);
}

// The gauge is full again: a bright rising pair, ready.
fb::SoundClip beamFull(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.4f);
  s.add(tone(Wave::Triangle, 1174.7f, 0.12f, 0.28f, kPluck), 0.0f, mix);
  s.add(tone(Wave::Triangle, 1568.0f, 0.3f, 0.28f, {0.002f, 0.08f, 0.4f, 0.18f}), 0.07f, mix);
  // An octave above the second note and in step with it, so it brightens that note and isn't heard
  // as a third one.
  s.add(tone(Wave::Sine, 3136.0f, 0.25f, 0.08f, kPluck), 0.07f, mix);
  return s.finish("BeamFull", AudioBus::Effects, mix);
}

// A footfall on the track: a soft knock and a scuff.
fb::SoundClip step(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.09f);
  ToneDef knock = tone(Wave::Sine, 160.0f, 0.07f, 0.5f, {0.001f, 0.03f, 0.2f, 0.03f});
  knock.frequencyEnd = 70.0f;
  s.add(knock, 0.0f, mix);
  ToneDef scuff = tone(Wave::Noise, 0.0f, 0.06f, 0.3f, {0.001f, 0.02f, 0.15f, 0.03f});
  // The two filters keep the scuff between 300 and 2500 Hz, above the knock, which falls from 160
  // to 70 Hz.
  scuff.lowPass = 2500.0f;
  scuff.highPass = 300.0f;
  s.add(scuff, 0.0f, mix);
  return s.finish("Step", AudioBus::Effects, mix);
}

// A box dragged along the track: rough filtered noise, even enough to loop.
fb::SoundClip scrape(Synthesiser& s) {
  std::vector<float> mix = s.silence(1.0f);
  constexpr Envelope kFlat{0.0f, 0.0f, 1.0f, 0.0f};
  // Lasts the whole mix at a flat level, so the noise has no swell or gap to give the repeat away.
  ToneDef grit = tone(Wave::Noise, 0.0f, 1.0f, 0.5f, kFlat);
  grit.lowPass = 1800.0f;
  grit.highPass = 350.0f;
  s.add(grit, 0.0f, mix, true);
  // A grind whose 40 cycles fit the second.
  ToneDef grind = tone(Wave::Saw, 40.0f, 1.0f, 0.12f, kFlat);
  grind.lowPass = 500.0f;
  s.add(grind, 0.0f, mix, true);
  return s.finish("Scrape", AudioBus::Effects, mix);
}

// Lava simmering: a low rumble with bubbles popping at uneven times.
fb::SoundClip bubble(Synthesiser& s) {
  std::vector<float> mix = s.silence(2.0f);
  constexpr Envelope kFlat{0.0f, 0.0f, 1.0f, 0.0f};
  ToneDef rumble = tone(Wave::Noise, 0.0f, 2.0f, 0.35f, kFlat);
  rumble.lowPass = 220.0f;
  s.add(rumble, 0.0f, mix, true);
  // Each pair is a start in seconds and a pitch in hertz. The last pop ends at 1.87 s, before the
  // loop comes round at 2 s.
  const float pops[][2] = {{0.07f, 180.0f}, {0.38f, 240.0f}, {0.55f, 150.0f}, {0.91f, 300.0f},
                           {1.22f, 200.0f}, {1.43f, 260.0f}, {1.78f, 170.0f}};
  for (const auto& p : pops) {
    ToneDef pop = tone(Wave::Sine, p[1], 0.09f, 0.35f, {0.005f, 0.03f, 0.4f, 0.04f});
    // The pitch shoots up as the bubble bursts: a pop at 180 Hz ends at 468 Hz.
    pop.frequencyEnd = p[1] * 2.6f;
    s.add(pop, p[0], mix, true);
  }
  return s.finish("Bubble", AudioBus::Effects, mix);
}

// A bar sweeping past: air swelling and falling away.
fb::SoundClip whoosh(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.45f);
  // The slow rise of 0.16 s makes the bar seem to approach; the other noise effects start within a
  // few milliseconds and sound like blows.
  ToneDef air = tone(Wave::Noise, 0.0f, 0.42f, 0.55f, {0.16f, 0.05f, 0.8f, 0.2f});
  air.lowPass = 1400.0f;
  air.highPass = 250.0f;
  s.add(air, 0.0f, mix);
  ToneDef body = tone(Wave::Sine, 110.0f, 0.4f, 0.15f, {0.15f, 0.05f, 0.8f, 0.2f});
  body.frequencyEnd = 70.0f;
  s.add(body, 0.0f, mix);
  return s.finish("Whoosh", AudioBus::Effects, mix);
}

// Ice giving way under strain: two sharp cracks and a glassy ring.
fb::SoundClip iceCrack(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.35f);
  for (float at : {0.0f, 0.07f}) {
    ToneDef snap = tone(Wave::Noise, 0.0f, 0.05f, 0.6f, {0.0005f, 0.015f, 0.2f, 0.03f});
    snap.highPass = 1800.0f;
    s.add(snap, at, mix);
  }
  // Each ring follows its own snap: this one 10 ms after the first, the next 5 ms after the second
  // at 0.07 s.
  s.add(tone(Wave::Sine, 2349.0f, 0.25f, 0.12f, kPluck), 0.01f, mix);
  s.add(tone(Wave::Sine, 3322.0f, 0.2f, 0.08f, kPluck), 0.075f, mix);
  return s.finish("IceCrack", AudioBus::Effects, mix);
}

}  // namespace

namespace {

// Every effect at the same peak: their balance is set where they are played, and together
// they are heard over the music. The beam's tone is left as it is made, under the music.
constexpr float kEffectPeak = 0.77f;

// Scales a clip so that its loudest sample lands on kEffectPeak of full scale, raising quiet clips
// and lowering loud ones. With a peak of 10000 the scale is about 2.523, so a sample of -5000
// becomes -12615. Results stay within about 25231 either way, so the cast back to 16 bits can't
// overflow.
fb::SoundClip full(fb::SoundClip clip) {
  // Starting from 1 keeps a silent or empty clip from dividing by zero; its samples stay 0.
  int peak = 1;
  // Widened to int first, since the magnitude of -32768 doesn't fit in 16 bits.
  for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  const float scale = kEffectPeak * 32767.0f / static_cast<float>(peak);
  for (std::int16_t& s : clip.samples) s = static_cast<std::int16_t>(std::lround(s * scale));
  return clip;
}

}  // namespace

std::vector<fb::SoundClip> MakeGameSounds() {
  Synthesiser s(Synthesiser::kSampleRate, kSeed);
  std::vector<fb::SoundClip> clips;
  // Room for the 20 clips pushed below, so the vector never reallocates while it fills.
  clips.reserve(24);
  // Called before each clip, so that start-up can be broken off between two of them and not only
  // after the whole set. A new clip should have its own call.
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(button(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(crackle(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(shatter(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(thud(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(coin(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(coinTick(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(death(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(fanfare(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(chestOpen(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(keySpent(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(bestPrize(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(hum(s));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(beamDry(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(beamFull(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(step(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(scrape(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(bubble(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(whoosh(s)));
  fb::StartupSlices::yieldIfDue();
  clips.push_back(full(iceCrack(s)));
  // The title's track is heard at once; the others are made when first asked for.
  fb::StartupSlices::yieldIfDue();
  // Not passed through full(): the music keeps the level MakeMusic gives it, below or above the
  // effects' peak.
  clips.push_back(MakeMusic(kTitleMusic));
  return clips;
}

// The static is built on the first call, which bears the whole cost of synthesis; later calls
// return the same vector.
const std::vector<fb::SoundClip>& GameSoundClips() {
  static const std::vector<fb::SoundClip> clips = MakeGameSounds();
  return clips;
}

void AddGameSounds(fb::AudioService& audio) {
  for (const fb::SoundClip& clip : GameSoundClips()) {
    // Handing a long clip to the browser's audio is a piece of its own.
    fb::StartupSlices::yieldIfDue();
    audio.add(clip);
  }
  // Named once all clips are in, so "Button" is already among them.
  audio.setButtonSound("Button");
}

// Looks in the cheapest place first: the service itself, then the tracks already made, and only
// then composes. True means the service has been given the track, now or earlier.
bool AddMusic(fb::AudioService& audio, std::string_view name) {
  // After AddGameSounds this also answers for the title's track, which is never composed a second
  // time here.
  if (audio.find(name) >= 0) return true;
  // Checked before anything is made: MakeMusic answers an unknown name with an empty clip, which
  // would otherwise be stored and handed over as a track.
  if (!IsMusicName(name)) return false;
  // Kept for the life of the process, as the other clips are: a new engine takes them again.
  static std::vector<fb::SoundClip> made;
  for (const fb::SoundClip& clip : made)
    if (clip.name == name) {
      audio.add(clip);
      return true;
    }
  made.push_back(MakeMusic(name));
  audio.add(made.back());
  return true;
}
