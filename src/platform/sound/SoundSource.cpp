/*
 * Plays a named sound through the engine's audio service and keeps the handle it returns. Showing,
 * hiding and destroying the object lead to Play() and Stop(), and the position update of each
 * frame works on the same handle.
 */
#include "platform/sound/SoundSource.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

void SoundSource::describe(TypeBuilder<SoundSource>& type) {
  type.name("SoundSource")
      .field("sound", &SoundSource::sound)
      .field("playOnShow", &SoundSource::playOnShow)
      .field("loop", &SoundSource::loop)
      .field("placed", &SoundSource::placed)
      .field("pitch", &SoundSource::pitch, FieldRange{0.05, 8.0})
      .field("volume", &SoundSource::volume, FieldRange{0.0, 1.0})
      .method("Play", &SoundSource::Play)
      .method("Stop", &SoundSource::Stop);
}

void SoundSource::onShow() {
  if (playOnShow) Play();
}

void SoundSource::onHide() {
  // Hiding lets a sound that does not loop play to its end; onDestroy() stops either kind.
  if (loop) Stop();
}

void SoundSource::onDestroy() { Stop(); }

void SoundSource::Play() {
  AudioService& audio = engine().audio();
  // A loop already going is not started twice.
  if (loop && audio.isPlaying(playing_)) return;
  PlayParams params;
  params.pitch = pitch;
  params.gain = volume;
  params.loop = loop;
  params.placed = placed;
  params.position = object().position();
  playing_ = audio.play(sound, params);
}

void SoundSource::Stop() {
  engine().audio().stop(playing_);
  playing_ = {};
}

bool SoundSource::isPlaying() const { return engine().audio().isPlaying(playing_); }

void SoundSource::onLateUpdate() {
  // Play() passes the position only once, at the start, so a placed loop needs it again every
  // frame to follow its object.
  if (loop && placed) engine().audio().setPosition(playing_, object().position());
}

}  // namespace fb
