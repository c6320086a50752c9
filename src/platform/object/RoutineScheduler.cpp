#include "platform/object/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/object/Component.h"

namespace fb {

namespace {
// Game time is a sum of frame times; a wait that lands on a frame boundary must not miss it
// by a rounding error.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

double schedulerNow(const RoutineScheduler& s) { return s.now(); }
int64_t schedulerFrame(const RoutineScheduler& s) { return s.frame(); }

bool RoutineHandle::isRunning() const { return scheduler != nullptr && scheduler->isRunning(index, generation); }

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::start(Component& owner, Routine&& routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back(Entry{});
  }
  Entry& e = entries_[index];
  e.handle = h;
  e.owner = &owner;
  e.cancelled = false;
  h.promise().scheduler = this;
  order_.push_back(Queued{index, e.generation});
  ++live_;
  ++owner.routineCount_;
  RoutineHandle handle{this, index, e.generation};
  resume(index);
  return handle;
}

bool RoutineScheduler::isRunning(uint32_t index, uint32_t generation) const {
  return index != 0 && index < entries_.size() && entries_[index].generation == generation && entries_[index].handle &&
         !entries_[index].cancelled;
}

bool RoutineScheduler::isCurrent(const Queued& q) const {
  const Entry& e = entries_[q.index];
  return e.generation == q.generation && e.handle;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (!isRunning(handle.index, handle.generation)) return;
  Entry& e = entries_[handle.index];
  if (e.running) {
    e.cancelled = true;
    return;
  }
  finish(handle.index);
}

void RoutineScheduler::stopAllOf(const Component& owner) {
  for (const Queued& q : order_) {
    if (!isCurrent(q)) continue;
    Entry& e = entries_[q.index];
    if (e.owner != &owner) continue;
    if (e.running)
      e.cancelled = true;
    else
      finish(q.index);
  }
}

bool RoutineScheduler::isDue(const Entry& e) const {
  const auto& p = e.handle.promise();
  switch (p.wait) {
    case WaitKind::Seconds:
      return frame_ > p.suspendFrame && now_ + kTimeEpsilon >= p.wakeTime;
    case WaitKind::Frame:
      return frame_ > p.suspendFrame;
    case WaitKind::Routine:
      return !p.awaited.isRunning();
    case WaitKind::None:
      return true;
  }
  return false;
}

void RoutineScheduler::resume(uint32_t index) {
  Entry& e = entries_[index];
  e.running = true;
  e.handle.promise().wait = WaitKind::None;
  e.handle.resume();
  // The vector may have grown while the routine ran.
  Entry& after = entries_[index];
  after.running = false;
  if (after.cancelled || after.handle.done()) finish(index);
}

void RoutineScheduler::finish(uint32_t index) {
  Entry& e = entries_[index];
  Routine::Handle h = e.handle;
  Component* owner = e.owner;
  e.handle = {};
  e.owner = nullptr;
  e.cancelled = false;
  ++e.generation;
  if (e.generation == 0) e.generation = 1;
  free_.push_back(index);
  --live_;
  ended_ = true;
  if (owner) --owner->routineCount_;
  if (h) h.destroy();
}

void RoutineScheduler::resumeDue() {
  // Routines started during this pass ran their first step already; they wait for the next.
  const size_t count = order_.size();
  ended_ = false;
  for (size_t i = 0; i < count; ++i) {
    const Queued q = order_[i];
    if (!isCurrent(q)) continue;
    const Entry& e = entries_[q.index];
    if (e.running || !isDue(e)) continue;
    resume(q.index);
  }
  // A routine that ended may be awaited by one that came earlier in the order: wake those
  // too, until no more end, so that waiting for a routine costs no extra frame.
  while (ended_) {
    ended_ = false;
    for (size_t i = 0; i < order_.size(); ++i) {
      const Queued q = order_[i];
      if (!isCurrent(q)) continue;
      const Entry& e = entries_[q.index];
      if (e.running || e.handle.promise().wait != WaitKind::Routine || !isDue(e)) continue;
      resume(q.index);
    }
  }
  std::erase_if(order_, [this](const Queued& q) { return !isCurrent(q); });
}

void RoutineScheduler::clear() {
  for (const Queued& q : order_)
    if (isCurrent(q)) finish(q.index);
  order_.clear();
}

}  // namespace fb
