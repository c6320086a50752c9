// What the level editor's live check costs each time the level changes: the level's text
// written, built through the scene loader into a scratch scene, and the spacing rules and the
// flicker check run on it, on the largest shipped levels. A window runs it once per edit (a
// drag: once per frame the piece moved), so it must stay well within a frame.
//
//   build/bench/editor_bench [--benchmark_filter=...]
//
// Goal: a check of the largest shipped level in under 8 ms, half a frame at 60 frames a second.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/editor/EngineEditorLoader.h"
#include "core/GameComponents.h"
#include "platform/loop/Engine.h"
#include "tools/editor/LevelEditor.h"

namespace {

// The three with the most lines.
const char* const kLevels[] = {"levels/level_01.json", "levels/level_05.json", "levels/bonus_03.json"};

void BM_LiveCheck(benchmark::State& state) {
  fb::EngineConfig cfg;
  cfg.echoLog = false;
  auto engine = std::make_unique<fb::Engine>(cfg);
  registerGameComponents(*engine);
  EngineEditorLoader loader(*engine);
  LevelEditor editor(loader);
  const std::string path = engine->dataPath(kLevels[state.range(0)]);
  state.SetLabel(kLevels[state.range(0)]);
  std::string error;
  if (!editor.open(path, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The last line nudged back and forth: each check sees a changed document.
  const size_t last = editor.document().size() - 1;
  fb::Vec3 at = LevelDocument::position(editor.document().line(last).json);
  float nudge = 0.5f;
  for (auto _ : state) {
    at.z += nudge;
    nudge = -nudge;
    editor.moveTo(last, at);
    benchmark::DoNotOptimize(editor.problems().size());
  }
  state.counters["lines"] = static_cast<double>(editor.document().size());
}
BENCHMARK(BM_LiveCheck)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
