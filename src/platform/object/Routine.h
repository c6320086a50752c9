#pragma once
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "platform/object/Coroutine.h"

namespace fb {

class RoutineScheduler;

// A weak handle to a running routine; awaiting it waits until that routine ends.
struct RoutineHandle {
  RoutineScheduler* scheduler = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;

  bool isRunning() const;
  bool await_ready() const { return !isRunning(); }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) const;
  void await_resume() const {}
};

enum class WaitKind : uint8_t { None, Seconds, Frame, Routine };

// The return type of a timed routine. Write a member function returning Routine and use
// `co_await Wait{seconds}`, `co_await NextFrame{}` or `co_await otherRoutineHandle`.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t suspendFrame = 0;
    RoutineHandle awaited;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

double schedulerNow(const RoutineScheduler& s);
int64_t schedulerFrame(const RoutineScheduler& s);

// Waits a number of seconds of game time; it always lasts until at least the next frame.
struct Wait {
  double seconds = 0;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // Most waits are written as float numbers, and a float may round the written number up
    // by half a unit in its last place; that rounding must not cost a frame.
    p.wakeTime = schedulerNow(*p.scheduler) + seconds - std::abs(seconds) * std::numeric_limits<float>::epsilon();
    p.suspendFrame = schedulerFrame(*p.scheduler);
  }
  void await_resume() const {}
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    p.suspendFrame = schedulerFrame(*p.scheduler);
  }
  void await_resume() const {}
};

template <class P>
void RoutineHandle::await_suspend(coro::coroutine_handle<P> h) const {
  auto& p = h.promise();
  p.wait = WaitKind::Routine;
  p.awaited = *this;
  p.suspendFrame = schedulerFrame(*p.scheduler);
}

}  // namespace fb
