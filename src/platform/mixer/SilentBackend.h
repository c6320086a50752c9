#pragma once
#include "platform/mixer/AudioBackend.h"

namespace fb {

// No sound comes out: headless runs, and machines without a sound device. Hands out ids so
// that the service runs exactly as it does with sound.
class SilentBackend final : public AudioBackend {
 public:
  bool mixes() const override { return false; }
  unsigned createBuffer(const std::int16_t*, std::size_t, int) override { return ++buffers_; }
  unsigned createSource() override { return ++sources_; }
  void play(unsigned, unsigned, bool) override {}
  void stop(unsigned) override {}
  void pause(unsigned) override {}
  void resume(unsigned) override {}
  void setGain(unsigned, float) override {}
  void setPitch(unsigned, float) override {}
  void setPosition(unsigned, Vec3, bool) override {}
  void setListener(Vec3, Vec3, Vec3) override {}

 private:
  unsigned buffers_ = 0;
  unsigned sources_ = 0;
};

}  // namespace fb
