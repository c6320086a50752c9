// The frame loop's own cost: per-frame calls, routine resumes, and routines that end and
// start every frame. Each reports its cost per unit of work next to the goal, and how many
// heap allocations a steady-state frame makes (the goal is none).
//
//   build/bench/loop_bench [--benchmark_filter=...]
//
// Goals: at most 30 ns per per-frame component per frame, at most 60 ns per routine resume.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/loop/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/AllocationCounter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A per-frame component with a token of work, so the call cannot be dropped.
class Spinner : public fb::Component {
 public:
  float angle = 0;
  void onUpdate() override { angle += 0.5f; }
};

// Owns routines and takes part in no per-frame walk.
class Idle : public fb::Component {
 public:
  int steps = 0;
};

fb::Routine everyFrame(Idle& owner) {
  for (;;) {
    ++owner.steps;
    co_await fb::NextFrame{};
  }
}

// Ends after one frame and starts its successor: a start, a resume and an end each frame.
fb::Routine relay(Idle& owner) {
  co_await fb::NextFrame{};
  ++owner.steps;
  owner.startRoutine(relay(owner));
}

fb::EngineConfig benchConfig() {
  fb::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.headless = true;
  return cfg;
}

template <class T>
std::vector<T*> populate(fb::Scene& scene, int count) {
  std::vector<fb::SceneObject*> roots;
  std::vector<T*> made;
  roots.reserve(count);
  made.reserve(count);
  for (int i = 0; i < count; ++i) {
    fb::SceneObject& o = scene.createObject("Object");
    made.push_back(o.addComponent<T>());
    roots.push_back(&o);
  }
  scene.bringToLife(roots);
  return made;
}

// Runs frames for the benchmark and reports the cost per unit and the steady-state
// allocations per frame.
void runFrames(benchmark::State& state, fb::Engine& engine, int unitsPerFrame, const char* unitName) {
  for (int i = 0; i < 10; ++i) engine.frame(kFrame);  // starts done, tables grown
  const size_t allocationsBefore = testsupport::allocationCount();
  for (auto _ : state) engine.frame(kFrame);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(testsupport::allocationCount() - allocationsBefore) / frames;
  if (unitsPerFrame > 0)
    state.counters[unitName] =
        benchmark::Counter(frames * unitsPerFrame, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameOverhead_PerFrameComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fb::Engine engine(benchConfig());
  populate<Spinner>(engine.startEmptyScene(), count);
  runFrames(state, engine, count, "s_per_component");
}
// 0 shows the frame's fixed cost (the engine systems with nothing to do).
BENCHMARK(BM_FrameOverhead_PerFrameComponents)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResumes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fb::Engine engine(benchConfig());
  for (Idle* owner : populate<Idle>(engine.startEmptyScene(), count)) owner->startRoutine(everyFrame(*owner));
  runFrames(state, engine, count, "s_per_resume");
}
BENCHMARK(BM_RoutineResumes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that end and start again every frame: ending one must not search the whole list.
void BM_RoutineRelays(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fb::Engine engine(benchConfig());
  for (Idle* owner : populate<Idle>(engine.startEmptyScene(), count)) owner->startRoutine(relay(*owner));
  runFrames(state, engine, count, "s_per_relay");
}
BENCHMARK(BM_RoutineRelays)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
