// Renderer benchmark: the busiest shipped level, played through the game's own scene and
// drawn uncapped in a window at the two portrait sizes.
//
//   DISPLAY=:99 build/bench/render_bench [--frames N] [--samples N] [--level INDEX]
//                                        [--synthetic] [--shot DIR]
//
// The game runs on a fixed frame time, so every run draws the same frames: Play is pressed,
// the character runs, steers and fires. Prints, per size: frames per second of the whole
// game (logic, drawing and presenting, uncapped), the renderer's own processor time per
// frame (reading the scene plus sorting and batching, before any GL call), the processor
// time of reading the scene and drawing on the calling thread (GL driver included; the
// previous frame is presented between the renderer's two halves, as the game's window
// does, and that is left out), the processor time of
// every thread (the software rasteriser's included), draw calls, and heap allocations per
// frame inside the renderer once warm; and the number of cores beside them.
// --synthetic draws a made-up busy frame instead (300 lit cubes, 200 interface quads and
// text) without the game; --level picks a level instead of the busiest.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "core/GameComponents.h"
#include "platform/data/InputScript.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "progress/LevelManager.h"

namespace {

// Counts the heap allocations of the thread that runs the game and the renderer, so the
// benchmark can show that a warm frame makes none. The GL driver's own threads (llvmpipe's
// rasterisers) are not ours and are left out.
thread_local std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameTime = 1.0 / 60.0;
// Play at 60, the level starts a second later; from then on the finger holds and lifts to
// fire, over and over. The first shot is in the warm-up: the GL driver prepares its code
// for each new way of drawing the first time it meets it. The shipped levels take more than
// the measured frames to end (running straight ahead, the character meets its end after
// about 250 frames more in the hardest one), so what is measured is a level being played.
constexpr int kWarmupFrames = 180;

struct Options {
  int frames = 240;
  int samples = fb::RendererDef::kAutomaticSamples;
  int level = -1;
  bool synthetic = false;
  std::string shotDir;
};

struct Result {
  double fps = 0.0;
  double ownMs = 0.0;
  double ownMsWorst = 0.0;
  double drawThreadMs = 0.0;
  double allThreadsMs = 0.0;
  int drawCalls = 0;
  int drawCallsWorst = 0;
  int triangles = 0;
  int meshes = 0;
  int uiItems = 0;
  int samples = 0;
  double allocationsPerFrame = 0.0;
};

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU time of every thread of the process, the rasteriser's included: a measure of the
// work per frame that, unlike frames per second, hardly depends on what else the machine
// is doing.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string fontPath(const char* argv0) {
  if (const char* font = std::getenv("FROSTBEAM_FONT")) return font;
  // The bench lives in build/bench; the build copies the font to build/data/fonts.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical(argv0, ec);
  const std::filesystem::path beside = exe.parent_path().parent_path() / "data" / "fonts" / "DejaVuSans.ttf";
  if (!ec && std::filesystem::exists(beside)) return beside.string();
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Play, then run straight ahead firing now and then.
std::string playScript() {
  std::string script = "{\"frame\": 60, \"click\": \"PlayButton\"}\n";
  for (int start = 130; start < 5000; start += 55) {
    script += "{\"frame\": " + std::to_string(start) + ", \"pointer\": \"down\", \"x\": 540, \"y\": 700}\n";
    script += "{\"frame\": " + std::to_string(start + 40) + ", \"pointer\": \"up\"}\n";
  }
  return script;
}

// A game ready to run: the Game scene with the given level, on a screen of this size.
std::unique_ptr<fb::Engine> startGame(int level, int width, int height, bool headless) {
  fb::EngineConfig config;
  config.headless = headless;
  config.echoLog = false;
  config.screenWidth = width;
  config.screenHeight = height;
  auto engine = std::make_unique<fb::Engine>(config);
  registerGameComponents(*engine);
  if (!engine->loadBuildList()) return nullptr;
  engine->settings().setInt("LevelIndex", level);
  if (!engine->startWithScene("Game")) {
    std::fprintf(stderr, "%s\n", engine->fatalError().c_str());
    return nullptr;
  }
  return engine;
}

// The shipped level with the most to draw, counted the way the renderer sees it.
int busiestLevel(int& meshes) {
  auto probe = startGame(0, 1080, 1920, true);
  const LevelManager* levels = probe ? probe->scene().findComponent<LevelManager>() : nullptr;
  const int count = levels ? static_cast<int>(levels->levels.size()) : 0;
  probe.reset();
  int best = 0;
  meshes = -1;
  for (int i = 0; i < count; ++i) {
    auto engine = startGame(i, 1080, 1920, true);
    if (!engine) continue;
    fb::SceneRenderer scene(*engine);
    fb::RenderFrame frame;
    for (int f = 0; f < 5; ++f) engine->frame(kFrameTime);
    scene.fill(frame);
    const int n = static_cast<int>(frame.meshes.size());
    if (n > meshes) {
      meshes = n;
      best = i;
    }
  }
  return best;
}

struct Measure {
  double own = 0.0;
  double ownWorst = 0.0;
  double drawThread = 0.0;
  long draws = 0;
  int drawsWorst = 0;
  long triangles = 0;
  std::size_t allocations = 0;

  void add(double ownMs, const fb::RenderStats& stats, double drawThreadMs, std::size_t allocated) {
    own += ownMs;
    ownWorst = std::max(ownWorst, ownMs);
    drawThread += drawThreadMs;
    draws += stats.drawCalls;
    triangles += stats.triangles;
    drawsWorst = std::max(drawsWorst, stats.drawCalls);
    allocations += allocated;
  }
};

// Per-frame figures of a measured run that began at `start` (wall clock) and `cpuStart`
// (the process's processor time).
Result summarise(const Measure& measure, int frames, Clock::time_point start, double cpuStart,
                 const fb::RenderFrame& frame, const fb::Renderer& renderer) {
  Result result;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.fps = frames / seconds;
  result.allThreadsMs = 1000.0 * (processCpuSeconds() - cpuStart) / frames;
  result.ownMs = measure.own / frames;
  result.ownMsWorst = measure.ownWorst;
  result.drawThreadMs = measure.drawThread / frames;
  result.drawCalls = static_cast<int>(measure.draws / frames);
  result.drawCallsWorst = measure.drawsWorst;
  result.triangles = static_cast<int>(measure.triangles / frames);
  result.allocationsPerFrame = static_cast<double>(measure.allocations) / frames;
  result.meshes = static_cast<int>(frame.meshes.size());
  result.uiItems = static_cast<int>(frame.ui.size());
  result.samples = renderer.samples();
  return result;
}

bool openWindow(fb::Window& window, fb::Renderer& renderer, int width, int height, const Options& options,
                const char* argv0) {
  fb::WindowDef def;
  def.width = width;
  def.height = height;
  def.title = "Frostbeam render bench";
  def.vsync = false;
  if (!window.create(def)) {
    std::fprintf(stderr, "%s\n", window.lastError().c_str());
    return false;
  }
  fb::RendererDef rendererDef;
  rendererDef.fontPath = fontPath(argv0);
  rendererDef.samples = options.samples;
  if (!renderer.init(rendererDef)) {
    std::fprintf(stderr, "%s\n(set FROSTBEAM_FONT to DejaVuSans.ttf)\n", renderer.lastError().c_str());
    return false;
  }
  return true;
}

void saveShot(fb::Renderer& renderer, const Options& options, const char* what, int width, int height) {
  if (options.shotDir.empty()) return;
  const std::string path =
      options.shotDir + "/render_bench_" + what + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
  if (!renderer.saveScreenshot(path)) std::fprintf(stderr, "%s\n", renderer.lastError().c_str());
}

Result runLevel(int level, int width, int height, const Options& options, const char* argv0) {
  fb::Window window;
  fb::Renderer renderer;
  if (!openWindow(window, renderer, width, height, options, argv0)) std::exit(1);
  const glm::ivec2 size = window.framebufferSize();
  auto engine = startGame(level, size.x, size.y, false);
  if (!engine) std::exit(1);
  std::string error;
  std::unique_ptr<fb::InputScript> script = fb::InputScript::fromText(playScript(), "bench script", error);
  if (!script) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  if (fb::UiSystem* ui = engine->system<fb::UiSystem>()) renderer.setPictures(&ui->pictures());
  fb::SceneRenderer scene(*engine);
  fb::RenderFrame frame;
  Measure measure;
  bool measuring = false;
  bool pending = false;
  const auto render = [&] {
    const std::size_t allocationsBefore = allocations;
    const double cpuStart = threadCpuSeconds();
    scene.fill(frame);
    const double fillMs = 1000.0 * (threadCpuSeconds() - cpuStart);
    renderer.prepare(frame, size.x, size.y);
    // As the game's window does: the previous frame is presented between the two halves,
    // having been drawn by the rasteriser while this frame's step and preparation ran.
    double swapMs = 0.0;
    if (pending) {
      const double swapStart = threadCpuSeconds();
      window.swapBuffers();
      swapMs = 1000.0 * (threadCpuSeconds() - swapStart);
    }
    renderer.submit(frame);
    pending = true;
    const double drawThreadMs = 1000.0 * (threadCpuSeconds() - cpuStart) - swapMs;
    if (measuring) {
      measure.add(fillMs + renderer.stats().prepareMilliseconds, renderer.stats(), drawThreadMs,
                  allocations - allocationsBefore);
    }
  };
  Clock::time_point start;
  double cpuStart = 0.0;
  for (int i = 0; i < kWarmupFrames + options.frames; ++i) {
    if (i == kWarmupFrames) {
      measuring = true;
      start = Clock::now();
      cpuStart = processCpuSeconds();
    }
    window.pollEvents();
    if (!script->apply(*engine, engine->frameIndex(), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    engine->frame(kFrameTime, render);
    if (i + 1 == kWarmupFrames + options.frames) saveShot(renderer, options, "level", width, height);
  }
  window.swapBuffers();
  return summarise(measure, options.frames, start, cpuStart, frame, renderer);
}

glm::mat4 placed(const glm::vec3& position, const glm::vec3& scale, float yawDegrees) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3{0, 1, 0});
  return glm::scale(m, scale);
}

void buildSyntheticLevel(fb::RenderFrame& frame) {
  frame.camera.position = {0.0f, 5.0f, -7.0f};
  frame.camera.rotation = glm::angleAxis(glm::radians(22.0f), glm::vec3{1, 0, 0});
  fb::MeshItem track;
  track.mesh = fb::Primitive::Plane;
  track.model = placed({0.0f, 0.0f, 45.0f}, {0.8f, 1.0f, 10.0f}, 0.0f);
  track.material.color = {0.70f, 0.64f, 0.92f, 1.0f};
  track.material.texture = fb::TextureKind::Stripes;
  track.material.textureScale = {1.0f, 20.0f};
  frame.meshes.push_back(track);
  const glm::vec4 palette[4] = {
      {1.0f, 0.45f, 0.40f, 1.0f}, {1.0f, 0.82f, 0.30f, 1.0f}, {0.45f, 0.85f, 0.60f, 1.0f}, {0.55f, 0.65f, 1.0f, 1.0f}};
  for (int i = 0; i < 300; ++i) {
    fb::MeshItem cube;
    const float side = 0.6f + 0.1f * static_cast<float>(i % 3);
    cube.model = placed({-3.0f + 1.2f * (i % 6), side * 0.5f, 3.0f + 1.6f * (i / 6)}, glm::vec3{side}, 15.0f * (i % 5));
    cube.material.color = palette[i % 4];
    cube.castsBlobShadow = true;
    if (i % 7 == 0) cube.material.frost = 0.8f;
    if (i % 11 == 0) {
      cube.material.texture = fb::TextureKind::Lava;
      cube.material.color = glm::vec4{1.0f};
      cube.material.emissive = {0.55f, 0.22f, 0.05f};
    }
    if (i % 17 == 0) cube.material.color.a = 0.5f;
    frame.meshes.push_back(cube);
  }
  fb::BeamItem beam;
  beam.start = {0.0f, 1.0f, 0.5f};
  beam.length = 14.0f;
  frame.beams.push_back(beam);
  for (int i = 0; i < 60; ++i) {
    fb::ParticleItem p;
    const float a = static_cast<float>(i) * 0.7f;
    p.position = {std::cos(a) * 1.2f, 0.5f + 0.4f * std::sin(a * 1.3f), 10.0f + std::sin(a) * 1.2f};
    p.size = 0.25f;
    p.color = {0.85f, 0.95f, 1.0f, 0.8f};
    frame.particles.push_back(p);
  }
}

void buildSyntheticInterface(fb::RenderFrame& frame, int width, int height) {
  const float unit = static_cast<float>(width) / 1080.0f;
  const float top = static_cast<float>(height);
  for (int i = 0; i < 200; ++i) {
    fb::UiItem item;
    const int column = i % 20;
    const int row = i / 20;
    item.quad.rect = {(40.0f + column * 50.0f) * unit, top - (260.0f + row * 50.0f) * unit, 40.0f * unit, 40.0f * unit};
    item.quad.color = {0.2f + 0.04f * column, 0.6f, 1.0f - 0.05f * row, 0.8f};
    item.quad.cornerRadius = 12.0f * unit;
    if (i % 10 == 0) {
      item.quad.fillMethod = fb::FillMethod::Radial360;
      item.quad.fillAmount = 0.1f * static_cast<float>(row + 1);
    }
    frame.ui.push_back(item);
  }
  const char* labels[] = {"Level 12", "Coins 340", "Tap to play", "Freeze the boxes!", "Best 9120", "x3"};
  for (int i = 0; i < 12; ++i) {
    fb::UiItem item;
    item.kind = fb::UiItemKind::Text;
    item.text.text = labels[i % 6];
    item.text.rect = {60.0f * unit, top - (900.0f + i * 80.0f) * unit, 960.0f * unit, 70.0f * unit};
    item.text.fontSize = 56.0f * unit;
    item.text.alignH = static_cast<fb::TextAlignH>(i % 3);
    item.text.alignV = fb::TextAlignV::Middle;
    frame.ui.push_back(item);
  }
}

Result runSynthetic(int width, int height, const Options& options, const char* argv0) {
  fb::Window window;
  fb::Renderer renderer;
  if (!openWindow(window, renderer, width, height, options, argv0)) std::exit(1);
  const glm::ivec2 size = window.framebufferSize();
  fb::RenderFrame frame;
  buildSyntheticLevel(frame);
  buildSyntheticInterface(frame, size.x, size.y);
  Measure measure;
  Clock::time_point start;
  double cpuStart = 0.0;
  const int warmup = 30;
  for (int i = 0; i < warmup + options.frames; ++i) {
    if (i == warmup) {
      start = Clock::now();
      cpuStart = processCpuSeconds();
    }
    window.pollEvents();
    frame.time = static_cast<float>(i) / 60.0f;
    for (fb::MeshItem& m : frame.meshes) {
      if (m.material.texture == fb::TextureKind::Lava) m.material.textureOffset.y = frame.time * 0.2f;
    }
    const std::size_t allocationsBefore = allocations;
    const double threadStart = threadCpuSeconds();
    renderer.draw(frame, size.x, size.y);
    const double drawThreadMs = 1000.0 * (threadCpuSeconds() - threadStart);
    if (i >= warmup) {
      measure.add(renderer.stats().prepareMilliseconds, renderer.stats(), drawThreadMs,
                  allocations - allocationsBefore);
    }
    if (i + 1 == warmup + options.frames) saveShot(renderer, options, "synthetic", width, height);
    window.swapBuffers();
  }
  return summarise(measure, options.frames, start, cpuStart, frame, renderer);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--synthetic") == 0) {
      options.synthetic = true;
    } else if (hasValue && std::strcmp(argv[i], "--frames") == 0) {
      options.frames = std::max(1, std::atoi(argv[++i]));
    } else if (hasValue && std::strcmp(argv[i], "--samples") == 0) {
      options.samples = std::atoi(argv[++i]);
    } else if (hasValue && std::strcmp(argv[i], "--level") == 0) {
      options.level = std::atoi(argv[++i]);
    } else if (hasValue && std::strcmp(argv[i], "--shot") == 0) {
      options.shotDir = argv[++i];
    } else {
      std::fprintf(stderr, "render_bench: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "render_bench needs a display (e.g. Xvfb :99 -screen 0 1280x2048x24)\n");
    return 1;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  int level = options.level;
  int levelMeshes = 0;
  if (!options.synthetic && level < 0) level = busiestLevel(levelMeshes);
  std::printf("cores (nproc): %u   LP_NUM_THREADS: %s   frames: %d   scene: %s\n", std::thread::hardware_concurrency(),
              threads ? threads : "(all)", options.frames,
              options.synthetic ? "synthetic" : ("Game, level index " + std::to_string(level)).c_str());
  std::printf(
      "fps: whole game frames, uncapped; own ms: the renderer's processor time before any GL call (reading the\n"
      "scene, sorting, batching, laying out); draw ms: reading the scene and both halves of the renderer on the\n"
      "calling thread, GL driver included, presenting left out;\n"
      "all ms: every thread of the process per frame, rasteriser and game included\n");
  std::printf("%-10s %6s %7s %8s %8s %8s %8s %7s %6s %6s %6s %8s %8s\n", "size", "cores", "samples", "fps", "own ms",
              "own max", "draw ms", "all ms", "draws", "max", "meshes", "tris", "allocs/f");
  const int sizes[2][2] = {{540, 960}, {1080, 1920}};
  for (const auto& s : sizes) {
    const Result r =
        options.synthetic ? runSynthetic(s[0], s[1], options, argv[0]) : runLevel(level, s[0], s[1], options, argv[0]);
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", s[0], s[1]);
    std::printf("%-10s %6u %7d %8.1f %8.3f %8.3f %8.3f %7.2f %6d %6d %6d %8d %8.2f\n", size,
                std::thread::hardware_concurrency(), r.samples, r.fps, r.ownMs, r.ownMsWorst, r.drawThreadMs,
                r.allThreadsMs, r.drawCalls, r.drawCallsWorst, r.meshes, r.triangles, r.allocationsPerFrame);
  }
  return 0;
}
