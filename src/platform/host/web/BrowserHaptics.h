#pragma once

#include "platform/services/HapticsLibrary.h"

namespace fb {

// Haptics on a phone's browser: each kind becomes one vibration of the length
// hapticPulseMilliseconds() gives it. Where the browser has no vibration, and before the
// player's first touch (browsers refuse vibration until then, with a console notice), it
// does nothing, silently. Every haptic is also listed on the page for whoever watches it.
class BrowserHaptics final : public HapticsLibrary {
 public:
  void play(int kind) override;
};

}  // namespace fb
