#include "presentation/GameSounds.h"

#include <string>

#include "platform/audio/AudioService.h"
#include "platform/audio/NoteSequence.h"
#include "platform/audio/Synthesiser.h"

namespace {

using fb::AudioBus;
using fb::Envelope;
using fb::NoteSequence;
using fb::Synthesiser;
using fb::ToneDef;
using fb::Wave;

constexpr std::uint32_t kSeed = 20261;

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
  for (int i = 0; i < 4; ++i) s.add(tone(Wave::Sine, pings[i], 0.09f, 0.2f, kPluck), 0.025f * i, mix);
  return s.finish("Crackle", AudioBus::Effects, mix);
}

fb::SoundClip shatter(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.7f);
  ToneDef smash = tone(Wave::Noise, 0.0f, 0.6f, 0.7f, {0.001f, 0.08f, 0.35f, 0.4f});
  smash.highPass = 1200.0f;
  s.add(smash, 0.0f, mix);
  ToneDef body = tone(Wave::Triangle, 320.0f, 0.25f, 0.35f, kHit);
  body.frequencyEnd = 120.0f;
  s.add(body, 0.0f, mix);
  const float shards[] = {3951.0f, 2960.0f, 4699.0f, 3520.0f, 5274.0f, 3136.0f};
  for (int i = 0; i < 6; ++i) s.add(tone(Wave::Sine, shards[i], 0.12f, 0.16f, kPluck), 0.04f + 0.06f * i, mix);
  return s.finish("Shatter", AudioBus::Effects, mix);
}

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
  s.add(second, 0.065f, mix);
  return s.finish("Coin", AudioBus::Effects, mix);
}

fb::SoundClip coinTick(Synthesiser& s) {
  std::vector<float> mix = s.silence(0.06f);
  s.add(tone(Wave::Triangle, 1760.0f, 0.05f, 0.35f, kPluck), 0.0f, mix);
  s.add(tone(Wave::Sine, 2637.0f, 0.04f, 0.2f, kPluck), 0.005f, mix);
  return s.finish("CoinTick", AudioBus::Effects, mix);
}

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

fb::SoundClip fanfare(Synthesiser& s) {
  std::vector<float> mix = s.silence(1.5f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int i = 0; i < 3; ++i) s.add(tone(Wave::Square, notes[i], 0.14f, 0.18f, kPluck), 0.12f * i, mix);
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
  creak.vibratoHz = 23.0f;
  creak.vibratoDepth = 0.8f;
  s.add(creak, 0.0f, mix);
  ToneDef pop = tone(Wave::Sine, 500.0f, 0.2f, 0.5f, kHit);
  pop.frequencyEnd = 1200.0f;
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
  const int run[] = {72, 76, 79, 84, 88, 91, 96};
  for (int i = 0; i < 7; ++i)
    s.add(tone(Wave::Triangle, NoteSequence::frequencyOf(run[i]), 0.3f, 0.22f, kPluck), 0.07f * i, mix);
  for (int midi : {72, 76, 79, 84}) {
    ToneDef shine = tone(Wave::Sine, NoteSequence::frequencyOf(midi), 0.9f, 0.2f, kSwell);
    shine.vibratoHz = 6.0f;
    shine.vibratoDepth = 0.2f;
    s.add(shine, 0.5f, mix);
  }
  return s.finish("BestPrize", AudioBus::Effects, mix);
}

// The beam's drone: whole cycles of every part fit the loop, so it repeats without a click.
fb::SoundClip hum(Synthesiser& s) {
  std::vector<float> mix = s.silence(1.0f);
  constexpr Envelope kFlat{0.0f, 0.0f, 1.0f, 0.0f};
  ToneDef low = tone(Wave::Saw, 110.0f, 1.0f, 0.25f, kFlat);
  low.lowPass = 700.0f;
  s.add(low, 0.0f, mix, true);
  ToneDef body = tone(Wave::Sine, 220.0f, 1.0f, 0.35f, kFlat);
  body.vibratoHz = 6.0f;
  body.vibratoDepth = 0.1f;
  s.add(body, 0.0f, mix, true);
  s.add(tone(Wave::Sine, 330.0f, 1.0f, 0.15f, kFlat), 0.0f, mix, true);
  return s.finish("Hum", AudioBus::Effects, mix);
}

// In play: 8 bars of 4 beats at 132 beats a minute, a driving bass, a plucked lead and hats.
fb::SoundClip musicPlay(Synthesiser& s) {
  NoteSequence m(132.0f, 32.0f);
  ToneDef bassTone = tone(Wave::Saw, 110.0f, 0.2f, 0.28f, {0.003f, 0.08f, 0.5f, 0.04f});
  bassTone.lowPass = 800.0f;
  const int bass = m.addInstrument(bassTone);
  ToneDef leadTone = tone(Wave::Square, 440.0f, 0.2f, 0.12f, {0.004f, 0.1f, 0.35f, 0.06f});
  leadTone.duty = 0.25f;
  leadTone.lowPass = 3200.0f;
  const int lead = m.addInstrument(leadTone);
  ToneDef hatTone = tone(Wave::Noise, 0.0f, 0.05f, 0.12f, {0.001f, 0.02f, 0.2f, 0.02f});
  hatTone.highPass = 6000.0f;
  const int hat = m.addInstrument(hatTone);
  ToneDef kickTone = tone(Wave::Sine, 150.0f, 0.2f, 0.5f, kHit);
  kickTone.frequencyEnd = 50.0f;
  const int kick = m.addInstrument(kickTone);
  // A minor, F, C, G: two bars each chord root.
  const int roots[] = {45, 41, 48, 43};
  for (int bar = 0; bar < 8; ++bar) {
    const int root = roots[bar / 2];
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int midi = root + (eighth % 4 == 3 ? 12 : 0);
      m.add({bar * 4.0f + eighth * 0.5f, 0.45f, midi, bass, eighth % 2 == 0 ? 1.0f : 0.7f});
    }
  }
  m.addEveryBar({0.0f, 0.4f, 36, kick, 1.0f}, 1.0f);
  for (int i = 0; i < 64; ++i) m.add({i * 0.5f + 0.25f, 0.1f, 0, hat, i % 2 == 0 ? 1.0f : 0.6f});
  const int melody[] = {69, 72, 76, 74, 72, 69, 67, 69, 65, 69, 72, 70, 69, 65, 64, 65,
                        72, 76, 79, 77, 76, 72, 71, 72, 67, 71, 74, 72, 71, 67, 66, 67};
  for (int i = 0; i < 32; ++i) m.add({i * 1.0f, 0.6f, melody[i] + 12, lead, i % 4 == 0 ? 1.0f : 0.75f});
  return m.render(s, "MusicPlay", AudioBus::Music);
}

// The home screen: slow pads and a soft bell tune, 4 bars at 80 beats a minute.
fb::SoundClip musicHome(Synthesiser& s) {
  NoteSequence m(80.0f, 16.0f);
  ToneDef padTone = tone(Wave::Triangle, 220.0f, 1.0f, 0.14f, {0.6f, 0.3f, 0.8f, 0.9f});
  padTone.vibratoHz = 4.0f;
  padTone.vibratoDepth = 0.08f;
  const int pad = m.addInstrument(padTone);
  const int bell = m.addInstrument(tone(Wave::Sine, 440.0f, 1.0f, 0.2f, {0.002f, 0.3f, 0.2f, 0.4f}));
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};
  for (int bar = 0; bar < 4; ++bar)
    for (int note : chords[bar]) m.add({bar * 4.0f, 4.2f, note, pad, 1.0f});
  const int tune[] = {76, 79, 81, 79, 77, 76, 74, 72};
  for (int i = 0; i < 8; ++i) m.add({i * 2.0f + 0.5f, 1.8f, tune[i], bell, i % 2 == 0 ? 1.0f : 0.8f});
  return m.render(s, "MusicHome", AudioBus::Music);
}

}  // namespace

std::vector<fb::SoundClip> MakeGameSounds() {
  Synthesiser s(Synthesiser::kSampleRate, kSeed);
  std::vector<fb::SoundClip> clips;
  clips.reserve(14);
  clips.push_back(button(s));
  clips.push_back(crackle(s));
  clips.push_back(shatter(s));
  clips.push_back(thud(s));
  clips.push_back(coin(s));
  clips.push_back(coinTick(s));
  clips.push_back(death(s));
  clips.push_back(fanfare(s));
  clips.push_back(chestOpen(s));
  clips.push_back(keySpent(s));
  clips.push_back(bestPrize(s));
  clips.push_back(hum(s));
  clips.push_back(musicPlay(s));
  clips.push_back(musicHome(s));
  return clips;
}

const std::vector<fb::SoundClip>& GameSoundClips() {
  static const std::vector<fb::SoundClip> clips = MakeGameSounds();
  return clips;
}

void AddGameSounds(fb::AudioService& audio) {
  for (const fb::SoundClip& clip : GameSoundClips()) audio.add(clip);
  audio.setButtonSound("Button");
}
