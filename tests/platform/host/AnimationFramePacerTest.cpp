#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host/AnimationFramePacer.h"

namespace fb {
namespace {

struct Display {
  const char* name;
  double hertz;
  // Each offered frame comes this much late, in turn (a busy page's callbacks).
  std::vector<double> lateMs;
  int cap;
  double expectedFps;
};

// Offers ten seconds of a display's frames; the frames the game took in the last five.
double takenPerSecond(const Display& display) {
  AnimationFramePacer pacer;
  const double interval = 1000.0 / display.hertz;
  const int offered = static_cast<int>(std::lround(10.0 * display.hertz));
  int taken = 0;
  for (int i = 0; i < offered; ++i) {
    const double late = display.lateMs.empty() ? 0.0 : display.lateMs[i % display.lateMs.size()];
    const bool ran = pacer.take(1000.0 + i * interval + late, display.cap);
    if (i >= offered / 2 && ran) ++taken;
  }
  return taken / 5.0;
}

TEST(AnimationFramePacer, TakesTheCapsRateFromAnyDisplay) {
  const std::vector<Display> displays = {
      {"60 Hz on time", 60.0, {}, 60, 60.0},
      {"60 Hz, every other frame 4 ms late", 60.0, {4.0, 0.0}, 60, 60.0},
      {"60 Hz, late by up to 7 ms at random", 60.0, {0.0, 7.0, 2.0, 6.5, 0.5, 5.0, 7.0, 0.0}, 60, 60.0},
      {"120 Hz", 120.0, {}, 60, 60.0},
      {"120 Hz, every other frame 3 ms late", 120.0, {3.0, 0.0}, 60, 60.0},
      {"144 Hz", 144.0, {}, 60, 60.0},
      {"90 Hz", 90.0, {}, 60, 60.0},
      {"60 Hz under a cap of 30", 60.0, {}, 30, 30.0},
      {"120 Hz without a cap", 120.0, {}, 0, 120.0},
      {"a page that manages 40 frames", 40.0, {}, 60, 40.0},
  };
  for (const Display& display : displays) {
    EXPECT_NEAR(takenPerSecond(display), display.expectedFps, 1.5) << display.name;
  }
}

TEST(AnimationFramePacer, ALongStallIsNotCaughtUpWithABurst) {
  AnimationFramePacer pacer;
  const double interval = 1000.0 / 120.0;
  double now = 0.0;
  for (int i = 0; i < 240; ++i, now += interval) pacer.take(now, 60);
  EXPECT_NEAR(pacer.displayIntervalMs(), interval, 1e-6);
  // Half a second without frames (the page hidden), then the display's frames again.
  now += 500.0;
  int taken = 0;
  for (int i = 0; i < 120; ++i, now += interval) taken += pacer.take(now, 60) ? 1 : 0;
  EXPECT_LE(taken, 61) << "the frames missed during the stall were made up";
}

}  // namespace
}  // namespace fb
