// The whole game headless, as players and the suite run it: every shipped level played by
// the game's own autoplay, the game scene's reload, start-up to the first frame of the game
// scene, and the peak memory of a fresh player's first three levels.
//
//   build/bench/game_bench [--benchmark_filter=...] [--benchmark_format=json]
//
// Goals: a level's median frame under 1 ms and its worst frame (scene loads apart) under
// 8 ms, half the 60 fps frame left for drawing; no heap allocation in a steady frame that
// spawns nothing; a reload of the game scene under 50 ms, three frames' worth; start-up to
// the game scene's first frame under 100 ms; under 64 MiB resident over three levels. PeakMemoryThreeLevels
// reads the process's peak from its start, so run it alone (scripts/bench does).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PeakMemory.h"
#include "app/Autoplay.h"
#include "core/GameComponents.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineSystem.h"
#include "platform/object/Scene.h"
#include "platform/services/SettingsStore.h"
#include "progress/LevelManager.h"
#include "support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kLevelFrames = 1200;
// Frames after a scene load that still fill pools and start routines: not steady yet.
constexpr int kSettleFrames = 120;
constexpr int kThreeLevelsFrameLimit = 60 * 60 * 6;

// Says which frames loaded a scene, so that a level's own frames are told apart from loads.
class LoadCounter : public fb::EngineSystem {
 public:
  int loads = 0;
  void sceneLoaded(fb::Scene&) override { ++loads; }
};

struct Game {
  std::unique_ptr<fb::Engine> engine;
  LoadCounter* loads = nullptr;
};

Game makeGame() {
  fb::EngineConfig config;
  config.echoLog = false;
  Game game;
  game.engine = std::make_unique<fb::Engine>(config);
  registerGameComponents(*game.engine);
  game.loads = &game.engine->addSystem(std::make_unique<LoadCounter>());
  if (!game.engine->loadBuildList()) game.engine.reset();
  return game;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The shipped levels, regular and bonus, in the game scene's order: the files of
// data/levels that its level manager names (a test level lies there too).
std::vector<std::string> shippedLevels() {
  Game game = makeGame();
  std::vector<std::string> names;
  if (!game.engine || !game.engine->startWithScene("Game")) return names;
  const LevelManager* manager = game.engine->scene().findComponent<LevelManager>();
  if (manager == nullptr) return names;
  std::vector<std::pair<std::string, fb::Prefab>> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(game.engine->dataPath("levels"), ec)) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    const std::string name = entry.path().stem().string();
    files.emplace_back(name, game.engine->loadPrefab("levels/" + name + ".json", error));
  }
  for (const std::vector<fb::Prefab>* list : {&manager->levels, &manager->bonusLevels}) {
    for (const fb::Prefab& level : *list) {
      for (const auto& [name, prefab] : files) {
        if (prefab && prefab == level && std::find(names.begin(), names.end(), name) == names.end()) {
          names.push_back(name);
        }
      }
    }
  }
  return names;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

// One level as `frostbeam --headless --autoplay --level NAME --frames 1200` plays it, each
// frame timed.
void BM_LevelFrames(benchmark::State& state, const std::string& name) {
  std::vector<double> steady;
  double worstLoad = 0.0;
  size_t steadyAllocations = 0;
  size_t allocatingFrames = 0;
  int reloads = 0;
  for (auto _ : state) {
    Game game = makeGame();
    const std::string path = "levels/" + name + ".json";
    std::string error;
    if (!game.engine || !game.engine->loadPrefab(path, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    LevelManager::PlayOnly(path);
    if (!game.engine->startWithScene("Game")) {
      state.SkipWithError(game.engine->fatalError().c_str());
      return;
    }
    Autoplay autoplay(*game.engine);
    steady.clear();
    steady.reserve(kLevelFrames);
    steadyAllocations = allocatingFrames = 0;
    int sinceLoad = 0;
    const int loadsAtStart = game.loads->loads;
    for (int i = 0; i < kLevelFrames; ++i) {
      const int loadsBefore = game.loads->loads;
      const size_t allocationsBefore = testsupport::allocationCount();
      const Clock::time_point start = Clock::now();
      autoplay.beforeFrame();
      game.engine->frame(kFrameTime);
      const double ms = millisecondsSince(start);
      ++sinceLoad;
      if (game.loads->loads != loadsBefore) {
        worstLoad = std::max(worstLoad, ms);
        sinceLoad = 0;
      } else if (sinceLoad > kSettleFrames) {
        steady.push_back(ms);
        steadyAllocations += testsupport::allocationCount() - allocationsBefore;
        if (testsupport::allocationCount() != allocationsBefore) ++allocatingFrames;
      }
    }
    reloads = game.loads->loads - loadsAtStart;
    state.PauseTiming();
    game.engine.reset();
    LevelManager::PlayOnly({});
    state.ResumeTiming();
  }
  state.counters["median_ms"] = percentile(steady, 0.5);
  state.counters["worst_ms"] = steady.empty() ? 0.0 : *std::max_element(steady.begin(), steady.end());
  state.counters["worst_load_ms"] = worstLoad;
  state.counters["reloads"] = reloads;
  state.counters["steady_frames"] = static_cast<double>(steady.size());
  state.counters["allocs_per_steady_frame"] =
      steady.empty() ? 0.0 : static_cast<double>(steadyAllocations) / static_cast<double>(steady.size());
  // Spawning may allocate (the beam's template is spawned afresh at each shot), and so do
  // showing and hiding today; the frames that do neither are the ones that must not.
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.SetLabel(name);
}

// The game scene reloading itself, as a retry or a completed level does: the frame that
// ends with the switch, then the new scene's first frame, in which its level is spawned.
void BM_SceneReload(benchmark::State& state) {
  Game game = makeGame();
  if (!game.engine || !game.engine->startWithScene("Game")) {
    state.SkipWithError("the game scene does not start");
    return;
  }
  for (int i = 0; i < 10; ++i) game.engine->frame(kFrameTime);
  for (auto _ : state) {
    game.engine->loadScene("Game");
    game.engine->frame(kFrameTime);
    game.engine->frame(kFrameTime);
    state.PauseTiming();
    for (int i = 0; i < 3; ++i) game.engine->frame(kFrameTime);
    state.ResumeTiming();
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// From nothing to the end of the game scene's first frame, through the loading scene, as
// the game starts (process start-up and the window apart).
void BM_StartupToFirstGameFrame(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    Game game = makeGame();
    if (!game.engine || !game.engine->startWithScene(game.engine->buildList().front())) {
      state.SkipWithError("the first scene does not start");
      return;
    }
    frames = 0;
    // The first frame that begins in the game scene ends the start-up.
    while (frames < 600) {
      const bool inGame = game.engine->scene().name() == "Game";
      game.engine->frame(kFrameTime);
      ++frames;
      if (inGame) break;
    }
    state.PauseTiming();
    game.engine.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.SetLabel("goal < 100 ms");
}
BENCHMARK(BM_StartupToFirstGameFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A fresh player's first three levels, played by the autoplay from the loading scene.
void BM_PeakMemoryThreeLevels(benchmark::State& state) {
  int frames = 0;
  int level = 1;
  for (auto _ : state) {
    Game game = makeGame();
    if (!game.engine || !game.engine->startWithScene(game.engine->buildList().front())) {
      state.SkipWithError("the first scene does not start");
      return;
    }
    Autoplay autoplay(*game.engine);
    for (frames = 0; frames < kThreeLevelsFrameLimit; ++frames) {
      autoplay.beforeFrame();
      game.engine->frame(kFrameTime);
      level = game.engine->settings().getInt("Level", 1);
      if (level > 3) break;
    }
  }
  state.counters["peak_rss_mib"] = peakResidentMiB();
  state.counters["levels_done"] = level - 1;
  state.counters["frames"] = frames;
  state.SetLabel("goal < 64 MiB; run alone");
}
BENCHMARK(BM_PeakMemoryThreeLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& name : shippedLevels()) {
    benchmark::RegisterBenchmark(("BM_LevelFrames/" + name).c_str(),
                                 [name](benchmark::State& state) { BM_LevelFrames(state, name); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
