#pragma once
// What reaches the haptics library, with the game clock and frame of each call, so a test
// can ask for kinds alone or for when a pulse came.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/services/HapticsLibrary.h"

namespace testsupport {

struct Pulse {
  int kind;
  double time;
  long frame;
};

class HapticsRecorder {
 public:
  HapticsRecorder() = default;
  HapticsRecorder(const HapticsRecorder&) = delete;
  HapticsRecorder& operator=(const HapticsRecorder&) = delete;

  // Replaces the engine's haptics library; the recorder must outlive the engine's use of it.
  void attach(fb::Engine& engine) { engine.setHaptics(std::make_unique<Library>(*this, engine)); }

  std::vector<int> kinds() const {
    std::vector<int> out;
    for (const Pulse& p : pulses) out.push_back(p.kind);
    return out;
  }
  std::vector<Pulse> of(int kind) const {
    std::vector<Pulse> out;
    for (const Pulse& p : pulses)
      if (p.kind == kind) out.push_back(p);
    return out;
  }
  template <class Kind>
  int count(Kind kind) const {
    return static_cast<int>(
        std::count_if(pulses.begin(), pulses.end(), [&](const Pulse& p) { return p.kind == static_cast<int>(kind); }));
  }
  bool empty() const { return pulses.empty(); }
  void clear() { pulses.clear(); }

  std::vector<Pulse> pulses;

 private:
  class Library final : public fb::HapticsLibrary {
   public:
    Library(HapticsRecorder& to, const fb::Engine& engine) : to_(to), engine_(engine) {}
    void play(int kind) override {
      to_.pulses.push_back(Pulse{kind, engine_.time().time(), static_cast<long>(engine_.time().frameCount())});
    }

   private:
    HapticsRecorder& to_;
    const fb::Engine& engine_;
  };
};

}  // namespace testsupport
