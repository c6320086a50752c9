#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/mixer/AudioBackend.h"
#include "platform/mixer/AudioBus.h"
#include "platform/mixer/SoundClip.h"
#include "platform/mixer/WaveWriter.h"

namespace fb {

class TraceWriter;

// A sound that was started; it tests as not playing once the sound has ended or its voice
// has gone to another sound.
struct SoundHandle {
  int voice = -1;
  std::uint32_t generation = 0;
  bool valid() const { return voice >= 0; }
};

struct PlayParams {
  float pitch = 1.0f;
  float gain = 1.0f;
  bool loop = false;
  // Placed sounds are heard from where they happen; the others from the listener.
  bool placed = false;
  Vec3 position{0.0f};
  // Seconds to rise from silence: a sound that swells in instead of starting with a click.
  float fadeIn = 0.0f;
};

// Plays the game's sounds by name on a fixed pool of voices, and one music track at a time
// on two voices of its own that cross-fade. Every sound that starts is written to the trace
// as a "sound" event, and every loop that is stopped as "soundStop", whether or not any
// sound comes out, so headless runs can be checked for what plays when.
//
// When every effect voice is busy, the one-shot sound nearest its end gives way; loops never
// do, so with every voice looping the new sound is dropped. A one-shot asked for again in
// the frame it started is heard once, and at most kMostOfOneSound copies of one play at once. A switched-off bus plays
// nothing and its sounds stop. While paused nothing starts, and what plays holds its place. Nothing here allocates once
// the sounds are made.
class AudioService {
 public:
  static constexpr int kEffectVoices = 32;
  static constexpr int kMusicVoices = 2;
  // One-shots of one sound heard at once; a quick run of them gives up its oldest, so that a
  // shower of coins or cracks rings without piling up over everything else.
  static constexpr int kMostOfOneSound = 3;

  AudioService(std::unique_ptr<AudioBackend> backend, TraceWriter* trace);
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  bool mixes() const { return backend_->mixes(); }
  // Takes the clip's samples to the backend; a second clip of the same name replaces the
  // first for every later play. Returns the sound's id.
  int add(const SoundClip& clip);
  // -1 when there is no such sound.
  int find(std::string_view name) const;
  std::string_view nameOf(int sound) const;
  float durationOf(int sound) const;
  int soundCount() const { return static_cast<int>(sounds_.size()); }

  // An unknown sound, a switched-off bus or a pause start nothing and return an invalid handle.
  SoundHandle play(int sound, const PlayParams& params = {});
  SoundHandle play(std::string_view name, const PlayParams& params = {});
  void stop(SoundHandle handle);
  // Fades out over so many seconds and then stops; the handle plays on until then, and
  // `fadeBack` can turn it round on the same voice with no new start.
  void stop(SoundHandle handle, float fadeSeconds);
  void fadeBack(SoundHandle handle, float fadeSeconds);
  bool isPlaying(SoundHandle handle) const;
  // Playing, but on its way out after a stop with a fade.
  bool isStopping(SoundHandle handle) const;
  void setPitch(SoundHandle handle, float pitch);
  void setGain(SoundHandle handle, float gain);
  void setPosition(SoundHandle handle, Vec3 position);

  // Switches to the named track over `fadeSeconds`; the same track again changes nothing. A
  // track asked for while music is switched off starts when it is switched on. A track heard
  // before goes on from where it was left, so coming back to it is no restart. A sting (a
  // clip that does not repeat) plays once and leaves silence.
  void playMusic(std::string_view name, float fadeSeconds);
  void stopMusic(float fadeSeconds);
  // The track asked for last; empty for none.
  std::string_view music() const;

  // Turns the music down to `level` (0..1) for `seconds`, then back up, so that a fanfare
  // or a prize is heard over it; a second call while ducked extends it.
  void duckMusic(float level, float seconds);
  float musicDuck() const { return duck_; }

  void setBusVolume(AudioBus bus, float volume);
  void setBusEnabled(AudioBus bus, bool enabled);

  void setListener(Vec3 position, Vec3 forward, Vec3 up);
  // The game's pause and the window being away each hold every sound; either is enough.
  void setPaused(bool paused) { setHold(kHoldPause, paused); }
  void setSuspended(bool suspended) { setHold(kHoldSuspend, suspended); }
  bool paused() const { return hold_ != 0; }

  // Once per frame with the frame's game time: ends one-shots and moves fades on, and while
  // recording mixes the frame's time of sound into the file.
  void update(float dt);

  // Writes everything heard from now on to a stereo WAV file at the game's clock, one frame's
  // time of sound each frame; only a backend that mixes on demand can. False with the reason.
  bool record(const std::string& path, std::string& error);
  bool recording() const { return recording_.isOpen(); }
  int playingCount() const;

  // What a button plays when pressed, unless it names a sound of its own.
  void setButtonSound(std::string name) { buttonSound_ = std::move(name); }
  const std::string& buttonSound() const { return buttonSound_; }

 private:
  struct Sound {
    std::string name;
    AudioBus bus = AudioBus::Effects;
    unsigned buffer = 0;
    float duration = 0.0f;
    bool repeats = true;
    float resumeAt = 0.0f;  // music: seconds into the track where it was last heard
  };
  struct Voice {
    unsigned source = 0;
    int sound = -1;
    std::uint32_t generation = 0;
    AudioBus bus = AudioBus::Effects;
    bool active = false;
    bool loop = false;
    float remaining = 0.0f;  // seconds of the clip left to play, at a pitch of 1
    float gain = 1.0f;
    float pitch = 1.0f;
    float fade = 1.0f;
    float fadeTarget = 1.0f;
    float fadeSpeed = 0.0f;  // per second; 0 when not fading
    float played = 0.0f;     // music: seconds into the track, at a pitch of 1
  };
  struct Bus {
    float volume = 1.0f;
    bool enabled = true;
  };
  static constexpr unsigned kHoldPause = 1;
  static constexpr unsigned kHoldSuspend = 2;
  static constexpr int kVoiceCount = kEffectVoices + kMusicVoices;

  int pickEffectVoice(int sound) const;
  Voice* voiceOf(SoundHandle handle);
  const Voice* voiceOf(SoundHandle handle) const;
  SoundHandle start(int index, int sound, const PlayParams& params);
  void release(Voice& voice, bool traced);
  void forget(Voice& voice);
  void traceStop(const Voice& voice);
  bool playingMusic(int sound) const;
  void applyGain(const Voice& voice);
  void startMusic(float fadeSeconds);
  void fadeOut(Voice& voice, float fadeSeconds);
  void setHold(unsigned reason, bool on);
  void moveDuck(float dt);
  void fadeTo(Voice& voice, float target, float seconds);
  void traceStart(const Sound& sound, float pitch);
  void recordFrame(float dt);

  std::unique_ptr<AudioBackend> backend_;
  TraceWriter* trace_;
  std::vector<Sound> sounds_;
  std::array<Voice, kVoiceCount> voices_{};
  std::array<Bus, kAudioBusCount> buses_{};
  int musicSound_ = -1;      // wanted
  int musicVoice_ = -1;      // playing it, or -1
  bool musicEnded_ = false;  // the wanted track was a sting and has been heard
  int afterSting_ = -1;      // the track a sting returns to
  float duck_ = 1.0f;
  float duckLevel_ = 1.0f;
  float duckHold_ = 0.0f;
  unsigned hold_ = 0;
  std::string buttonSound_;
  WaveWriter recording_;
  double recordedTime_ = 0.0;  // game time recorded so far
  long recordedFrames_ = 0;    // sample frames written so far
  std::vector<std::int16_t> mixed_;
};

}  // namespace fb
