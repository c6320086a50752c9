#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/math/Math.h"

namespace fb {

// What the audio service needs of a sound library: sample buffers, sources that play them
// (once or looping) at a gain, a pitch and a place, and a listener. The service decides
// everything else, so a backend is only a pipe: the desktop's OpenAL, or none at all.
// Ids are small numbers handed out by the backend; 0 is never one.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Whether sound really comes out; a silent backend only takes the calls.
  virtual bool mixes() const = 0;
  virtual unsigned createBuffer(const std::int16_t* samples, std::size_t count, int sampleRate) = 0;
  // 0 when no more sources can be had.
  virtual unsigned createSource() = 0;

  virtual void play(unsigned source, unsigned buffer, bool loop) = 0;
  virtual void stop(unsigned source) = 0;
  virtual void pause(unsigned source) = 0;
  virtual void resume(unsigned source) = 0;
  virtual void setGain(unsigned source, float gain) = 0;
  virtual void setPitch(unsigned source, float pitch) = 0;
  // Relative: the place is taken from the listener (interface sounds, music).
  virtual void setPosition(unsigned source, Vec3 position, bool relative) = 0;
  virtual void setListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
  // Moves a playing source to so many seconds into its buffer; a backend that cannot
  // simply plays from the start.
  virtual void seek(unsigned /*source*/, float /*seconds*/) {}
  // A backend that mixes on demand instead of to a device: the rate it mixes at, else 0.
  virtual int renderRate() const { return 0; }
  // Mixes the next so many frames of interleaved left and right samples into `stereo`.
  virtual void render(std::int16_t* /*stereo*/, int /*frames*/) {}
};

}  // namespace fb
