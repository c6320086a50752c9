#include "platform/services/HapticPulse.h"

namespace fb {

int hapticPulseMilliseconds(int kind) {
  // Indexed by the library's kind: Selection, Success, Warning, Failure, LightImpact,
  // MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None.
  constexpr int kPulses[] = {10, 180, 120, 300, 12, 25, 40, 20, 15, 0};
  constexpr int kKinds = static_cast<int>(sizeof(kPulses) / sizeof(kPulses[0]));
  return kind >= 0 && kind < kKinds ? kPulses[kind] : 0;
}

}  // namespace fb
