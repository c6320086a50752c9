#include "platform/mixer/AudioService.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/services/TraceWriter.h"

namespace fb {

namespace {

constexpr float kMinPitch = 0.05f;
// How fast the music goes down under a fanfare and comes back after it: quick enough to
// clear the way, slow enough not to be heard as a jump.
constexpr float kDuckDownPerSecond = 8.0f;
constexpr float kDuckUpPerSecond = 1.5f;
// The track a sting interrupted comes back this gently.
constexpr float kAfterStingFade = 1.5f;
// A recording mixes in pieces of at most this many sample frames.
constexpr int kRecordChunk = 4096;

}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend, TraceWriter* trace)
    : backend_(std::move(backend)), trace_(trace) {
  assert(backend_);
  sounds_.reserve(32);
  for (int i = 0; i < kVoiceCount; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    v.source = backend_->createSource();
    v.bus = i < kEffectVoices ? AudioBus::Effects : AudioBus::Music;
    if (v.bus == AudioBus::Music) backend_->setPosition(v.source, Vec3(0.0f), true);
  }
}

AudioService::~AudioService() {
  for (Voice& v : voices_)
    if (v.active) backend_->stop(v.source);
}

int AudioService::add(const SoundClip& clip) {
  Sound sound{clip.name, clip.bus, backend_->createBuffer(clip.samples.data(), clip.samples.size(), clip.sampleRate),
              clip.duration(), clip.repeats};
  const int existing = find(clip.name);
  if (existing >= 0) {
    sounds_[static_cast<size_t>(existing)] = std::move(sound);
    return existing;
  }
  sounds_.push_back(std::move(sound));
  return static_cast<int>(sounds_.size()) - 1;
}

int AudioService::find(std::string_view name) const {
  for (size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string_view AudioService::nameOf(int sound) const {
  return sound >= 0 && sound < soundCount() ? std::string_view(sounds_[static_cast<size_t>(sound)].name)
                                            : std::string_view();
}

float AudioService::durationOf(int sound) const {
  return sound >= 0 && sound < soundCount() ? sounds_[static_cast<size_t>(sound)].duration : 0.0f;
}

SoundHandle AudioService::play(std::string_view name, const PlayParams& params) { return play(find(name), params); }

SoundHandle AudioService::play(int sound, const PlayParams& params) {
  if (sound < 0 || sound >= soundCount() || hold_ != 0) return {};
  const Sound& s = sounds_[static_cast<size_t>(sound)];
  if (s.bus == AudioBus::Music) {
    // A track goes through the music voices, so that there is only ever one.
    playMusic(s.name, 0.0f);
    return {};
  }
  if (!buses_[static_cast<int>(s.bus)].enabled) return {};
  // Copies of one sound started together add up in phase: twice as loud, and the mix's
  // loudest moments. A sound asked for again in the frame it started is heard once, at the
  // louder of the two gains.
  for (int i = 0; i < kEffectVoices; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (!v.active || v.loop || params.loop || v.sound != sound || v.remaining < s.duration) continue;
    if (v.pitch != std::max(kMinPitch, params.pitch)) continue;
    if (params.gain > v.gain) {
      v.gain = params.gain;
      applyGain(v);
    }
    return SoundHandle{i, v.generation};
  }
  const int index = pickEffectVoice(sound);
  if (index < 0) return {};
  Voice& v = voices_[static_cast<size_t>(index)];
  if (v.active) release(v, true);
  return start(index, sound, params);
}

// With kMostOfOneSound copies of the sound playing, the one of them closest to its end; else
// a free voice, else the one-shot closest to its end; never a loop.
int AudioService::pickEffectVoice(int sound) const {
  int copies = 0, oldest = -1, free = -1;
  for (int i = 0; i < kEffectVoices; ++i) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    if (!v.active) {
      if (free < 0) free = i;
      continue;
    }
    if (v.sound != sound || v.loop) continue;
    ++copies;
    if (oldest < 0 || v.remaining < voices_[static_cast<size_t>(oldest)].remaining) oldest = i;
  }
  if (copies >= kMostOfOneSound) return oldest;
  if (free >= 0) return free;
  int best = -1;
  float bestLeft = 0.0f;
  for (int i = 0; i < kEffectVoices; ++i) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    if (v.loop) continue;
    const float left = v.remaining / std::max(v.pitch, kMinPitch);
    if (best < 0 || left < bestLeft) {
      best = i;
      bestLeft = left;
    }
  }
  return best;
}

SoundHandle AudioService::start(int index, int sound, const PlayParams& params) {
  Voice& v = voices_[static_cast<size_t>(index)];
  const Sound& s = sounds_[static_cast<size_t>(sound)];
  v.sound = sound;
  ++v.generation;
  v.active = true;
  v.loop = params.loop;
  v.remaining = s.duration;
  v.gain = std::max(0.0f, params.gain);
  v.pitch = std::max(kMinPitch, params.pitch);
  v.fade = 1.0f;
  v.fadeTarget = 1.0f;
  v.fadeSpeed = 0.0f;
  v.played = 0.0f;
  if (params.fadeIn > 0.0f) {
    v.fade = 0.0f;
    v.fadeSpeed = 1.0f / params.fadeIn;
  }
  if (v.bus == AudioBus::Effects)
    backend_->setPosition(v.source, params.placed ? params.position : Vec3(0.0f), !params.placed);
  backend_->setPitch(v.source, v.pitch);
  applyGain(v);
  backend_->play(v.source, s.buffer, v.loop);
  traceStart(s, v.pitch);
  return SoundHandle{index, v.generation};
}

void AudioService::traceStart(const Sound& sound, float pitch) {
  if (trace_ && trace_->isOpen())
    trace_->event("sound", {{"name", sound.name}, {"bus", audioBusName(sound.bus)}, {"pitch", pitch}});
}

void AudioService::traceStop(const Voice& voice) {
  // A track fading out was traced as stopped when its fade began.
  if (!voice.loop || voice.fadeTarget <= 0.0f || !trace_ || !trace_->isOpen()) return;
  const Sound& s = sounds_[static_cast<size_t>(voice.sound)];
  trace_->event("soundStop", {{"name", s.name}, {"bus", audioBusName(s.bus)}});
}

void AudioService::release(Voice& voice, bool traced) {
  backend_->stop(voice.source);
  if (traced) traceStop(voice);
  forget(voice);
}

// The voice is free for the next sound; its source is left to run out on its own.
void AudioService::forget(Voice& voice) {
  voice.active = false;
  voice.sound = -1;
  ++voice.generation;
}

AudioService::Voice* AudioService::voiceOf(SoundHandle handle) {
  if (handle.voice < 0 || handle.voice >= kVoiceCount) return nullptr;
  Voice& v = voices_[static_cast<size_t>(handle.voice)];
  return v.active && v.generation == handle.generation ? &v : nullptr;
}

const AudioService::Voice* AudioService::voiceOf(SoundHandle handle) const {
  return const_cast<AudioService*>(this)->voiceOf(handle);
}

void AudioService::stop(SoundHandle handle) {
  if (Voice* v = voiceOf(handle)) release(*v, true);
}

void AudioService::stop(SoundHandle handle, float fadeSeconds) {
  if (Voice* v = voiceOf(handle)) fadeOut(*v, fadeSeconds);
}

void AudioService::fadeBack(SoundHandle handle, float fadeSeconds) {
  Voice* v = voiceOf(handle);
  if (!v || v->fadeTarget > 0.0f) return;
  fadeTo(*v, 1.0f, fadeSeconds);
  // Heard as the sound starting again, so traced as that.
  traceStart(sounds_[static_cast<size_t>(v->sound)], v->pitch);
}

bool AudioService::isPlaying(SoundHandle handle) const { return voiceOf(handle) != nullptr; }

bool AudioService::isStopping(SoundHandle handle) const {
  const Voice* v = voiceOf(handle);
  return v && v->fadeTarget <= 0.0f;
}

void AudioService::fadeTo(Voice& voice, float target, float seconds) {
  voice.fadeTarget = target;
  voice.fadeSpeed = seconds > 0.0f ? 1.0f / seconds : 1e6f;
}

void AudioService::setPitch(SoundHandle handle, float pitch) {
  Voice* v = voiceOf(handle);
  if (!v) return;
  pitch = std::max(kMinPitch, pitch);
  if (pitch == v->pitch) return;
  v->pitch = pitch;
  backend_->setPitch(v->source, pitch);
}

void AudioService::setGain(SoundHandle handle, float gain) {
  Voice* v = voiceOf(handle);
  if (!v) return;
  gain = std::max(0.0f, gain);
  if (gain == v->gain) return;
  v->gain = gain;
  applyGain(*v);
}

void AudioService::setPosition(SoundHandle handle, Vec3 position) {
  if (Voice* v = voiceOf(handle)) backend_->setPosition(v->source, position, false);
}

void AudioService::applyGain(const Voice& voice) {
  const float duck = voice.bus == AudioBus::Music ? duck_ : 1.0f;
  backend_->setGain(voice.source, voice.gain * voice.fade * duck * buses_[static_cast<int>(voice.bus)].volume);
}

void AudioService::duckMusic(float level, float seconds) {
  duckLevel_ = std::clamp(level, 0.0f, 1.0f);
  duckHold_ = std::max(duckHold_, seconds);
}

void AudioService::moveDuck(float dt) {
  const float target = duckHold_ > 0.0f ? duckLevel_ : 1.0f;
  duckHold_ = std::max(0.0f, duckHold_ - dt);
  if (duck_ == target) return;
  duck_ = duck_ > target ? std::max(target, duck_ - kDuckDownPerSecond * dt)
                         : std::min(target, duck_ + kDuckUpPerSecond * dt);
  for (const Voice& v : voices_)
    if (v.active && v.bus == AudioBus::Music) applyGain(v);
}

void AudioService::playMusic(std::string_view name, float fadeSeconds) {
  const int sound = find(name);
  if (sound < 0 || sounds_[static_cast<size_t>(sound)].bus != AudioBus::Music) return;
  if (sound == musicSound_) return;
  const bool sting = !sounds_[static_cast<size_t>(sound)].repeats;
  afterSting_ = sting && musicSound_ >= 0 && sounds_[static_cast<size_t>(musicSound_)].repeats ? musicSound_ : -1;
  musicSound_ = sound;
  musicEnded_ = false;
  startMusic(fadeSeconds);
}

void AudioService::stopMusic(float fadeSeconds) {
  musicSound_ = -1;
  afterSting_ = -1;
  musicEnded_ = false;
  if (musicVoice_ >= 0) fadeOut(voices_[static_cast<size_t>(musicVoice_)], fadeSeconds);
  musicVoice_ = -1;
}

bool AudioService::playingMusic(int sound) const {
  if (musicVoice_ < 0) return false;
  const Voice& v = voices_[static_cast<size_t>(musicVoice_)];
  return v.active && v.sound == sound;
}

std::string_view AudioService::music() const { return nameOf(musicSound_); }

void AudioService::fadeOut(Voice& voice, float fadeSeconds) {
  if (!voice.active) return;
  if (fadeSeconds <= 0.0f || hold_ != 0) {
    release(voice, true);
    return;
  }
  traceStop(voice);
  voice.fadeTarget = 0.0f;
  voice.fadeSpeed = voice.fade / fadeSeconds;
}

// The wanted track on the quieter music voice, fading in while the other fades out. After
// quick changes the quieter one may be the track asked for just before, barely begun: it
// gives way, and what is still heard from before fades out under the new track instead of
// stopping.
void AudioService::startMusic(float fadeSeconds) {
  if (!buses_[static_cast<int>(AudioBus::Music)].enabled || hold_ != 0 || musicSound_ < 0 || musicEnded_) return;
  auto level = [&](int i) {
    const Voice& voice = voices_[static_cast<size_t>(i)];
    return voice.active ? voice.fade : -1.0f;
  };
  const int index = level(kEffectVoices) <= level(kEffectVoices + 1) ? kEffectVoices : kEffectVoices + 1;
  const int other = index == kEffectVoices ? kEffectVoices + 1 : kEffectVoices;
  Voice& v = voices_[static_cast<size_t>(index)];
  if (v.active) release(v, true);
  fadeOut(voices_[static_cast<size_t>(other)], fadeSeconds);
  Sound& track = sounds_[static_cast<size_t>(musicSound_)];
  PlayParams params;
  params.loop = track.repeats;
  start(index, musicSound_, params);
  if (track.repeats && track.resumeAt > 0.0f && track.resumeAt < track.duration) {
    backend_->seek(v.source, track.resumeAt);
    v.played = track.resumeAt;
  }
  if (fadeSeconds > 0.0f) {
    v.fade = 0.0f;
    v.fadeTarget = 1.0f;
    v.fadeSpeed = 1.0f / fadeSeconds;
    applyGain(v);
  }
  musicVoice_ = index;
}

void AudioService::setBusVolume(AudioBus bus, float volume) {
  buses_[static_cast<int>(bus)].volume = std::clamp(volume, 0.0f, 1.0f);
  for (const Voice& v : voices_)
    if (v.active && v.bus == bus) applyGain(v);
}

void AudioService::setBusEnabled(AudioBus bus, bool enabled) {
  Bus& b = buses_[static_cast<int>(bus)];
  if (b.enabled == enabled) return;
  b.enabled = enabled;
  if (!enabled) {
    for (Voice& v : voices_)
      if (v.active && v.bus == bus) release(v, true);
    if (bus == AudioBus::Music) musicVoice_ = -1;
    return;
  }
  if (bus == AudioBus::Music) startMusic(0.0f);
}

void AudioService::setListener(Vec3 position, Vec3 forward, Vec3 up) { backend_->setListener(position, forward, up); }

void AudioService::setHold(unsigned reason, bool on) {
  const unsigned before = hold_;
  hold_ = on ? hold_ | reason : hold_ & ~reason;
  if ((before == 0) == (hold_ == 0)) return;
  for (const Voice& v : voices_) {
    if (!v.active) continue;
    if (hold_ != 0) {
      backend_->pause(v.source);
    } else {
      backend_->resume(v.source);
    }
  }
  // Music asked for while held starts once the hold is over.
  if (hold_ == 0 && musicSound_ >= 0 && !playingMusic(musicSound_)) startMusic(0.0f);
}

bool AudioService::record(const std::string& path, std::string& error) {
  const int rate = backend_->renderRate();
  if (rate <= 0) {
    error = "this sound output cannot be recorded";
    return false;
  }
  if (!recording_.open(path, rate, 2, error)) return false;
  mixed_.assign(2 * kRecordChunk, 0);
  recordedTime_ = 0.0;
  recordedFrames_ = 0;
  return true;
}

// As many sample frames as bring the file to the game's clock, so that rounding never adds up.
void AudioService::recordFrame(float dt) {
  recordedTime_ += dt;
  const int rate = backend_->renderRate();
  long due = std::lround(recordedTime_ * rate) - recordedFrames_;
  while (due > 0) {
    const int n = static_cast<int>(std::min<long>(due, kRecordChunk));
    backend_->render(mixed_.data(), n);
    recording_.write(mixed_.data(), n);
    recordedFrames_ += n;
    due -= n;
  }
}

void AudioService::update(float dt) {
  if (hold_ != 0 || dt <= 0.0f) return;
  if (recording_.isOpen()) recordFrame(dt);
  moveDuck(dt);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    if (v.bus == AudioBus::Music) {
      Sound& track = sounds_[static_cast<size_t>(v.sound)];
      v.played += dt * v.pitch;
      if (track.duration > 0.0f && v.played >= track.duration) v.played -= track.duration;
      track.resumeAt = v.played;
    }
    if (v.fadeSpeed > 0.0f) {
      const float step = v.fadeSpeed * dt;
      v.fade = v.fade < v.fadeTarget ? std::min(v.fadeTarget, v.fade + step) : std::max(v.fadeTarget, v.fade - step);
      applyGain(v);
      if (v.fade == v.fadeTarget) {
        v.fadeSpeed = 0.0f;
        if (v.fadeTarget <= 0.0f) {
          release(v, false);
          continue;
        }
      }
    }
    if (v.loop) continue;
    v.remaining -= dt * v.pitch;
    // The mixer runs on its own clock and may be behind the game's on a loaded machine: a
    // source told to stop here could lose the end of its sound, or all of a short one.
    if (v.remaining <= 0.0f) {
      const bool stingOver = &v - voices_.data() == musicVoice_;
      forget(v);
      if (stingOver) {
        musicVoice_ = -1;
        musicEnded_ = afterSting_ < 0;
        if (afterSting_ >= 0) {
          musicSound_ = afterSting_;
          afterSting_ = -1;
          startMusic(kAfterStingFade);
        }
      }
    }
  }
}

int AudioService::playingCount() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

}  // namespace fb
