// What loading a level costs: reading its file (and every template it names) into the inert
// templates, then spawning the copy that the level manager makes, from a fresh engine each
// time as at a game scene start. The game scene names every level, so their sum is part of
// every start and every F5.
//
//   build/bench/level_load_bench [--benchmark_filter=...]
//
// Goal: a level built from template instances loads no slower than the same level with the
// template objects copied into its file.

#include <benchmark/benchmark.h>

#include <string>

#include "core/GameTypes.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"

namespace {

const char* const kLevels[] = {"levels/level_01.json", "levels/level_02.json", "levels/level_03.json",
                               "levels/level_04.json", "levels/level_05.json", "levels/bonus_01.json",
                               "levels/bonus_02.json"};

void BM_LevelLoad(benchmark::State& state) {
  const std::string path = kLevels[state.range(0)];
  state.SetLabel(path);
  for (auto _ : state) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    fb::Engine engine(cfg);
    registerGameTypes(engine);
    fb::Scene& scene = engine.startEmptyScene("Game");
    const fb::Prefab level = engine.prefab(path);
    if (!level) {
      state.SkipWithError(engine.fatalError().c_str());
      return;
    }
    benchmark::DoNotOptimize(scene.instantiate(*level.root));
  }
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// An engine with nothing loaded, to subtract from the figures above.
void BM_EmptyEngine(benchmark::State& state) {
  for (auto _ : state) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    fb::Engine engine(cfg);
    registerGameTypes(engine);
    benchmark::DoNotOptimize(&engine.startEmptyScene("Game"));
  }
}
BENCHMARK(BM_EmptyEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
