#include <gtest/gtest.h>

#include "platform/services/HapticPulse.h"

namespace fb {
namespace {

// By the library's numbers: light kinds tick, a failure or a success is a long buzz.
TEST(HapticPulse, LightKindsTickAndOutcomesBuzz) {
  constexpr int kSelection = 0, kSuccess = 1, kFailure = 3, kLight = 4, kHeavy = 6, kSoft = 8, kNone = 9;
  for (int light : {kSelection, kLight, kSoft}) {
    EXPECT_GT(hapticPulseMilliseconds(light), 0);
    EXPECT_LE(hapticPulseMilliseconds(light), 20);
  }
  EXPECT_GT(hapticPulseMilliseconds(kHeavy), hapticPulseMilliseconds(kLight));
  for (int outcome : {kSuccess, kFailure}) EXPECT_GE(hapticPulseMilliseconds(outcome), 150);
  for (int nothing : {kNone, -1, 10, 1000}) EXPECT_EQ(hapticPulseMilliseconds(nothing), 0);
}

}  // namespace
}  // namespace fb
