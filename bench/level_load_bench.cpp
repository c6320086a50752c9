// What loading a level costs: reading its file (and every template it names) into the inert
// templates, then spawning the copy that the level manager makes, from a fresh engine each
// time as at a game scene start. The game scene names every level, so their sum is part of
// every start and every F5.
//
//   build/bench/level_load_bench [--benchmark_filter=...]
//
// FROSTBEAM_BENCH_DATA=DIR measures the data folder DIR instead of the game's (an older copy
// of data/, to compare).
//
// Goal: a level built from template instances loads no slower than the same level with the
// template objects copied into its file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/GameComponents.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"

namespace {

const char* const kLevels[] = {"levels/level_01.json", "levels/level_02.json", "levels/level_03.json",
                               "levels/level_04.json", "levels/level_05.json", "levels/bonus_01.json",
                               "levels/bonus_02.json"};

fb::EngineConfig benchConfig() {
  fb::EngineConfig cfg;
  cfg.echoLog = false;
  if (const char* root = std::getenv("FROSTBEAM_BENCH_DATA")) cfg.dataRoot = root;
  return cfg;
}

// Only the load and the spawn are timed; making and ending the engine are not.
void BM_LevelLoad(benchmark::State& state) {
  const std::string path = kLevels[state.range(0)];
  state.SetLabel(path);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<fb::Engine>(benchConfig());
    registerGameComponents(*engine);
    fb::Scene& scene = engine->startEmptyScene("Game");
    state.ResumeTiming();
    const fb::Prefab level = engine->prefab(path);
    if (!level) {
      state.SkipWithError(engine->fatalError().c_str());
      return;
    }
    benchmark::DoNotOptimize(scene.instantiate(*level.root));
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
