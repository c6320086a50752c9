#pragma once

namespace fb {

// Plays haptic feedback. The kind is the number of the game's haptic kind, handed over
// unchanged; what a kind feels like on a device, and what a device without haptics does, is
// each backend's concern. Nothing is reported back.
class HapticsLibrary {
 public:
  virtual ~HapticsLibrary() = default;
  virtual void play(int kind) = 0;
};

}  // namespace fb
