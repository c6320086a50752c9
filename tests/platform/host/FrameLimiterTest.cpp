/*
 * Checks when the next frame falls due after an early, late or first frame, and that a target
 * below zero turns the cap off.
 */
#include <gtest/gtest.h>

#include "platform/host/FrameLimiter.h"

namespace fb {
namespace {

using Clock = FrameLimiter::Clock;
using std::chrono::milliseconds;

TEST(FrameLimiter, KeepsAStepOfOnePeriodWithoutCatchingUp) {
  // Kept away from the clock's zero, which the first case passes as "no previous frame".
  const Clock::time_point t0 = Clock::time_point{} + milliseconds(1000);
  const milliseconds period(16);
  // With a 16 ms period, a frame 5 ms after t0 waits until t0 + 16; one 20 ms after is due at
  // once.
  const struct {
    const char* name;
    Clock::time_point previous;
    Clock::time_point now;
    Clock::time_point expected;
  } cases[] = {
      {"first frame", Clock::time_point{}, t0, t0 + period},
      {"on time", t0, t0 + milliseconds(5), t0 + period},
      {"just late", t0, t0 + milliseconds(20), t0 + milliseconds(20)},
      {"far behind", t0, t0 + milliseconds(500), t0 + milliseconds(500)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameLimiter::nextDue(c.previous, c.now, period), c.expected) << c.name;
  }
}

TEST(FrameLimiter, ZeroOrLessRunsUncapped) {
  FrameLimiter limiter(60.0);
  EXPECT_DOUBLE_EQ(limiter.target(), 60.0);
  limiter.setTarget(-5.0);
  EXPECT_DOUBLE_EQ(limiter.target(), 0.0);
  limiter.wait();  // returns at once
}

}  // namespace
}  // namespace fb
