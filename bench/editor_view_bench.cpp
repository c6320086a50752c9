// What one frame of a drag costs the editor's window on top of the live check: the level
// built afresh into the window's scene, every instance's box measured for picking, the map's
// shapes of the top view worked out, and the scene read for drawing, on the largest shipped
// levels. A drag does this each frame the
// piece moves, beside the check (editor_bench) and the drawing itself.
//
//   build/bench/editor_view_bench [--benchmark_filter=...]
//
// Goal: a drag frame of the largest shipped level (move, check, view) in under 12 ms, so
// that a drag keeps up with 60 frames a second with the drawing beside it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/editor/EngineEditorLoader.h"
#include "app/editor_window/LevelView.h"
#include "app/editor_window/MapOverlay.h"
#include "core/GameComponents.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SceneRenderer.h"
#include "tools/editor/LevelEditor.h"

namespace {

const char* const kLevels[] = {"levels/level_01.json", "levels/level_05.json", "levels/bonus_03.json"};

struct Editing {
  explicit Editing(const char* level) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    loader = std::make_unique<EngineEditorLoader>(*engine);
    editor = std::make_unique<LevelEditor>(*loader);
    view = std::make_unique<LevelView>(*engine);
    ok = editor->open(engine->dataPath(level), error);
  }
  std::unique_ptr<fb::Engine> engine;
  std::unique_ptr<EngineEditorLoader> loader;
  std::unique_ptr<LevelEditor> editor;
  std::unique_ptr<LevelView> view;
  std::string error;
  bool ok = false;
};

// Names the case by its level; false, with the case skipped for the reason, when the level
// could not be opened.
bool opened(const Editing& e, benchmark::State& state) {
  state.SetLabel(kLevels[state.range(0)]);
  if (e.ok) return true;
  state.SkipWithError(e.error.c_str());
  return false;
}

// The view alone: build, boxes, the scene read for drawing.
void BM_ViewRebuild(benchmark::State& state) {
  Editing e(kLevels[state.range(0)]);
  if (!opened(e, state)) return;
  fb::SceneRenderer reader(*e.engine);
  fb::RenderFrame frame;
  for (auto _ : state) {
    if (!e.view->rebuild(e.editor->document(), e.error)) {
      state.SkipWithError(e.error.c_str());
      return;
    }
    reader.fill(frame);
    benchmark::DoNotOptimize(frame.meshes.size());
  }
  state.counters["meshes"] = static_cast<double>(frame.meshes.size());
}
BENCHMARK(BM_ViewRebuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A whole drag frame: the move, the live check, the view and its map.
void BM_DragFrame(benchmark::State& state) {
  Editing e(kLevels[state.range(0)]);
  if (!opened(e, state)) return;
  fb::SceneRenderer reader(*e.engine);
  fb::RenderFrame frame;
  const size_t last = e.editor->document().size() - 1;
  fb::Vec3 at = LevelDocument::position(e.editor->document().line(last).json);
  float nudge = 0.5f;
  MapOverlay overlay;
  for (auto _ : state) {
    at.z += nudge;
    nudge = -nudge;
    e.editor->moveTo(last, at);
    benchmark::DoNotOptimize(e.editor->problems().size());
    e.view->rebuild(e.editor->document(), e.error);
    overlay.rebuild(e.view->root());
    reader.fill(frame);
    benchmark::DoNotOptimize(frame.meshes.size());
  }
  state.counters["shapes"] = static_cast<double>(overlay.shapes().size());
}
BENCHMARK(BM_DragFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
