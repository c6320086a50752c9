/*
 * Turns a request into a coroutine that sends a pulse, waits and repeats. The vibration switch is
 * read before each pulse, so a change takes effect in the middle of a run.
 */
#include "presentation/TapticManager.h"

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/HapticsLibrary.h"
#include "platform/services/SettingsStore.h"
#include "presentation/SettingKeys.h"

void TapticManager::Impact(HapticKind type, float delay, int count) { startRoutine(_Impact(type, delay, count)); }

void TapticManager::ImpactPattern(HapticKind type) {
  switch (type) {
    case HapticKind::Success:
      startRoutine(_Impact(HapticKind::LightImpact, 0.1f, 5));
      break;
    case HapticKind::Failure:
      startRoutine(_Impact(HapticKind::Failure, 0, 1));
      break;
    default:
      break;
  }
}

fb::Routine TapticManager::_Impact(HapticKind type, float delay, int count) {
  // A count of zero or less plays nothing.
  for (int i = 0; i < count; ++i) {
    // With vibration switched off the library is never called; the timing stays the same.
    if (engine().settings().getInt(kVibrationSetting, 1) != 0) engine().haptics().play(static_cast<int>(type));
    // The wait follows the last pulse too: five pulses at 0.1 s keep the routine going for about
    // 0.5 s.
    co_await fb::Wait{static_cast<double>(delay)};
  }
}

void TapticManager::describe(fb::TypeBuilder<TapticManager>& type) { type.name("TapticManager"); }
