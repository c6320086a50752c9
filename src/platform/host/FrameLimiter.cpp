/*
 * Holds a loop to a target rate by sleeping until each frame's due time, which wait() carries
 * forward in due_.
 */
#include "platform/host/FrameLimiter.h"

#include <thread>

namespace fb {

FrameLimiter::FrameLimiter(double framesPerSecond) { setTarget(framesPerSecond); }

void FrameLimiter::setTarget(double framesPerSecond) {
  target_ = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
  period_ = target_ > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target_))
                          : Clock::duration::zero();
  // The default time point means no schedule yet, so a new target starts afresh.
  due_ = Clock::time_point{};
}

FrameLimiter::Clock::time_point FrameLimiter::nextDue(Clock::time_point previous, Clock::time_point now,
                                                      Clock::duration period) {
  if (previous == Clock::time_point{}) return now + period;
  // With a period of 10 ms and 100 last due, now = 104 gives 110, while now = 125 gives 125,
  // dropping the lost time.
  const Clock::time_point next = previous + period;
  return next < now ? now : next;
}

void FrameLimiter::wait() {
  if (period_ == Clock::duration::zero()) return;
  const Clock::time_point now = Clock::now();
  due_ = nextDue(due_, now, period_);
  if (due_ > now) std::this_thread::sleep_until(due_);
}

}  // namespace fb
