#pragma once
#include <memory>
#include <string>

#include "platform/mixer/AudioBackend.h"

namespace fb {

// Sound through OpenAL on the default output device. Only the calls that the browser's
// OpenAL also has are used: buffers, sources, the listener, gain, pitch, place and looping.
class OpenAlBackend final : public AudioBackend {
 public:
  // Null, with the reason, when there is no device or no context can be made on it.
  static std::unique_ptr<OpenAlBackend> open(std::string& error);
  // The same mixer with no device behind it: it mixes only when `render` asks, so a run can
  // be heard at the game's own clock however fast or slow its frames really are. Null, with
  // the reason, where this OpenAL cannot.
  static std::unique_ptr<OpenAlBackend> openRendering(int sampleRate, std::string& error);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  bool mixes() const override { return true; }
  unsigned createBuffer(const std::int16_t* samples, std::size_t count, int sampleRate) override;
  unsigned createSource() override;
  void play(unsigned source, unsigned buffer, bool loop) override;
  void stop(unsigned source) override;
  void pause(unsigned source) override;
  void resume(unsigned source) override;
  void setGain(unsigned source, float gain) override;
  void setPitch(unsigned source, float pitch) override;
  void setPosition(unsigned source, Vec3 position, bool relative) override;
  void setListener(Vec3 position, Vec3 forward, Vec3 up) override;
  void seek(unsigned source, float seconds) override;
  int renderRate() const override;
  void render(std::int16_t* stereo, int frames) override;

 private:
  struct Handles;
  static std::unique_ptr<OpenAlBackend> withContext(std::unique_ptr<Handles> handles, const int* attributes,
                                                    std::string& error);
  explicit OpenAlBackend(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace fb
