#pragma once
#include <cstdint>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/object/Routine.h"

namespace fb {

class Component;

// Runs the timed routines of one scene. Routines are resumed once a frame, between the
// per-frame and the after-frame calls; a routine whose component is hidden or destroyed is
// dropped with its pending steps.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void setClock(double now, int64_t frame) {
    now_ = now;
    frame_ = frame;
  }
  double now() const { return now_; }
  int64_t frame() const { return frame_; }

  // Runs the first step at once.
  RoutineHandle start(Component& owner, Routine&& routine);
  void stop(RoutineHandle handle);
  void stopAllOf(const Component& owner);
  // Resumes, in start order, every routine whose wait is over. A routine waiting for another
  // resumes in the same frame the other ends, whichever of the two started first.
  void resumeDue();
  void clear();

  bool isRunning(uint32_t index, uint32_t generation) const;
  size_t runningCount() const { return live_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    bool running = false;    // inside resume right now
    bool cancelled = false;  // dropped while running; destroyed once it suspends
  };
  // A place in the start order. Ending a routine only moves its slot's generation on, so the
  // place goes stale without a search, and the next pass sweeps it out.
  struct Queued {
    uint32_t index;
    uint32_t generation;
  };

  bool isDue(const Entry& e) const;
  bool isCurrent(const Queued& q) const;
  void resume(uint32_t index);
  void finish(uint32_t index);

  std::vector<Entry> entries_{Entry{}};  // slot 0 is the absent handle
  std::vector<uint32_t> free_;
  std::vector<Queued> order_;  // in start order, so resumes are deterministic
  size_t live_ = 0;
  double now_ = 0;
  int64_t frame_ = 0;
  bool ended_ = false;  // a routine ended since the flag was last cleared
};

}  // namespace fb
