#pragma once
#include "platform/object/Component.h"
#include "platform/object/Routine.h"
#include "presentation/HapticKind.h"

// The one way the game asks for haptic feedback: a kind, a number of pulses and the
// seconds after each, played out by a timed routine of its own.
class TapticManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<TapticManager>& type);
  // Starts the pulses and returns at once; earlier requests keep playing alongside.
  void Impact(HapticKind type, float delay, int count);
  // Success: five light pulses 0.1 s apart; Failure: one failure pulse; others: nothing.
  void ImpactPattern(HapticKind type);

 private:
  fb::Routine _Impact(HapticKind type, float delay, int count);
};
