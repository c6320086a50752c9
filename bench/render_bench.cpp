// Renderer benchmark: the busiest shipped level, played through the game's own scene and
// drawn uncapped in a window at the two portrait sizes.
//
//   DISPLAY=:99 build/bench/render_bench [--frames N] [--samples N] [--level INDEX]
//                                        [--synthetic] [--shot DIR] [--first-play] [--first-play-runs N]
//                                        [--list-over MS]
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
//
// Then, at 540x960, a new player's first minute: the game from its loading scene, the
// title, Play pressed and the first level played by the game's own autoplay through its
// first hazard, each frame timed whole on the wall clock (game step, drawing, presenting)
// as a player feels it. The worst frame from the title on must stay under 25 ms: the first
// press of Play, the first beam and the first shatter must find everything they draw with
// already made. It is played three times (--first-play-runs N) and the median of the worst
// frames is the figure. --first-play runs only that; --list-over MS lists each of its
// frames slower than MS with where the time went.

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
#include <string_view>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "level_objects/Box_Target.h"
#include "level_objects/Box_Target_02.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Rot.h"
#include "level_objects/Rot_03.h"
#include "platform/data/InputScript.h"
#include "platform/host/Window.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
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
  bool firstPlayOnly = false;
  double listOverMs = 0.0;  // lists every frame of the first minute slower than this
  int firstPlayRuns = 3;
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

// An engine with the game's components and build list, on a screen of this size; sound
// goes to OpenAL Soft's silent output, so that the machine's device plays no part.
std::unique_ptr<fb::Engine> makeGame(int width, int height, bool headless, bool sound) {
  fb::EngineConfig config;
  config.headless = headless;
  config.sound = sound;
  if (sound) setenv("ALSOFT_DRIVERS", "null", 0);
  config.echoLog = false;
  config.screenWidth = width;
  config.screenHeight = height;
  auto engine = std::make_unique<fb::Engine>(config);
  registerGameComponents(*engine);
  if (!engine->loadBuildList()) {
    std::fprintf(stderr, "%s\n", engine->fatalError().c_str());
    return nullptr;
  }
  return engine;
}

bool startScene(fb::Engine& engine, const std::string& name) {
  if (engine.startWithScene(name)) return true;
  std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
  return false;
}

// A game ready to run: the Game scene with the given level, on a screen of this size.
std::unique_ptr<fb::Engine> startGame(int level, int width, int height, bool headless) {
  auto engine = makeGame(width, height, headless, false);
  if (!engine) return nullptr;
  engine->settings().setInt("LevelIndex", level);
  return startScene(*engine, "Game") ? std::move(engine) : nullptr;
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
  renderer.uploadPictures();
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
    renderer.uploadPictures();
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

// ---- A new player's first minute --------------------------------------------------------

constexpr double kFirstPlayGoalMs = 25.0;
// The first minute ends this far past the first hazard, or this long after the run ended
// at it (a death's panel, the knock-back), whichever comes first.
constexpr float kPastFirstHazard = 4.0f;
constexpr double kAfterRunSeconds = 2.5;
// Nothing a new player does should take longer than this to get there.
constexpr int kFirstPlayFrameLimit = 90 * 60;

// One frame as a player feels it, and where its time went.
struct FrameCost {
  double ms = 0.0;
  long frame = -1;
  std::string_view phase;  // the game state, or "Loading" before the game scene
  double stepMs = 0.0;     // the game's own frame: input to the end of the frame, drawing left out
  double fillMs = 0.0;
  double prepareMs = 0.0;
  double swapMs = 0.0;
  double submitMs = 0.0;
};

struct FirstPlayResult {
  int frames = 0;
  double medianMs = 0.0;
  double p99Ms = 0.0;
  int overGoal = 0;
  int uploadingFrames = 0;  // frames that had to copy a picture to the GPU themselves
  // From opening the window to the end of the title's first frame.
  double startupMs = 0.0;
  float hazardZ = 0.0f;
  bool pastHazard = false;
  FrameCost worst;
  FrameCost worstTitle;
  FrameCost worstPlay;
  // The loading scene's frames, the one that builds the game scene among them: not play,
  // and not held to the goal, but shown.
  FrameCost worstLoading;
};

template <class T>
void nearestAhead(const fb::Scene& scene, float from, float& best) {
  std::vector<T*> found;
  scene.findComponents<T>(found, true);
  for (const T* hazard : found) {
    const float z = hazard->object().position().z;
    if (z > from && z < best) best = z;
  }
}

// Where along the track the level's first hazard is, ahead of the runner.
float firstHazardZ(const fb::Scene& scene, float runnerZ) {
  float best = 1e9f;
  nearestAhead<Box_Target>(scene, runnerZ, best);
  nearestAhead<Box_Target_02>(scene, runnerZ, best);
  nearestAhead<Lava_Cube>(scene, runnerZ, best);
  nearestAhead<Rot>(scene, runnerZ, best);
  nearestAhead<Rot_03>(scene, runnerZ, best);
  return best;
}

// A new player's game: from the first scene of the build list, with sound, progress in
// memory.
std::unique_ptr<fb::Engine> startFromLoading(int width, int height) {
  auto engine = makeGame(width, height, false, true);
  if (!engine || engine->buildList().empty()) return nullptr;
  return startScene(*engine, engine->buildList()[0]) ? std::move(engine) : nullptr;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void printCost(const char* what, const FrameCost& c);
void printCost(const char* what, const FrameCost& c);

FirstPlayResult runFirstPlay(int width, int height, const Options& options, const char* argv0) {
  const Clock::time_point opened = Clock::now();
  fb::Window window;
  fb::Renderer renderer;
  if (!openWindow(window, renderer, width, height, options, argv0)) std::exit(1);
  const glm::ivec2 size = window.framebufferSize();
  auto engine = startFromLoading(size.x, size.y);
  if (!engine) std::exit(1);
  Autoplay autoplay(*engine);
  if (fb::UiSystem* ui = engine->system<fb::UiSystem>()) renderer.setPictures(&ui->pictures());
  renderer.uploadPictures();
  fb::SceneRenderer scene(*engine);
  fb::RenderFrame frame;
  FrameCost cost;
  bool pending = false;
  const auto render = [&] {
    Clock::time_point at = Clock::now();
    scene.fill(frame);
    cost.fillMs = millisecondsSince(at);
    at = Clock::now();
    renderer.prepare(frame, size.x, size.y);
    cost.prepareMs = millisecondsSince(at);
    at = Clock::now();
    if (pending) window.swapBuffers();
    cost.swapMs = millisecondsSince(at);
    at = Clock::now();
    renderer.submit(frame);
    cost.submitMs = millisecondsSince(at);
    pending = true;
  };

  FirstPlayResult result;
  std::vector<double> times;
  times.reserve(kFirstPlayFrameLimit);
  result.hazardZ = 1e9f;
  double endAt = -1.0;
  for (int i = 0; i < kFirstPlayFrameLimit; ++i) {
    GameManager* game = engine->scene().name() == "Game" ? GameManager::Instance() : nullptr;
    const bool measured = game != nullptr && game->player;
    if (measured && result.hazardZ > 1e8f)
      result.hazardZ = firstHazardZ(engine->scene(), game->player->object().position().z);
    cost = FrameCost{};
    cost.frame = static_cast<long>(engine->frameIndex());
    cost.phase = measured ? GameStateName(game->gameState) : "Loading";
    const Clock::time_point start = Clock::now();
    window.pollEvents();
    autoplay.beforeFrame();
    engine->frame(kFrameTime, render);
    renderer.uploadPictures();
    cost.ms = millisecondsSince(start);
    cost.stepMs = cost.ms - cost.fillMs - cost.prepareMs - cost.swapMs - cost.submitMs;
    if (!engine->fatalError().empty()) {
      std::fprintf(stderr, "%s\n", engine->fatalError().c_str());
      std::exit(1);
    }
    if (!measured) {
      if (cost.ms > result.worstLoading.ms) result.worstLoading = cost;
      continue;
    }
    if (options.listOverMs > 0.0 && cost.ms > options.listOverMs) printCost("frame", cost);
    if (times.empty()) result.startupMs = millisecondsSince(opened);
    times.push_back(cost.ms);
    if (cost.ms > kFirstPlayGoalMs) ++result.overGoal;
    if (renderer.stats().pictureUploads > 0) ++result.uploadingFrames;
    if (cost.ms > result.worst.ms) result.worst = cost;
    FrameCost& phaseWorst = game->gameState == GameState::Start ? result.worstTitle : result.worstPlay;
    if (cost.ms > phaseWorst.ms) phaseWorst = cost;
    // The game manager of this frame's scene may have gone with a reload at its end.
    GameManager* now = GameManager::Instance();
    if (now == nullptr || !now->player) continue;
    const bool past = now->player->object().position().z > result.hazardZ + kPastFirstHazard;
    const bool over = now->gameState == GameState::GameOver || now->gameState == GameState::Completed;
    result.pastHazard = result.pastHazard || past;
    if ((past || over) && endAt < 0.0) endAt = engine->elapsedTime() + (past ? 0.0 : kAfterRunSeconds);
    if (endAt >= 0.0 && engine->elapsedTime() >= endAt) break;
  }
  if (pending) window.swapBuffers();
  result.frames = static_cast<int>(times.size());
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    result.medianMs = times[times.size() / 2];
    result.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  }
  return result;
}

void printCost(const char* what, const FrameCost& c) {
  std::printf("  %-12s %7.2f ms at frame %ld (%.*s): game %.2f, scene %.2f, prepare %.2f, present %.2f, GL %.2f\n",
              what, c.ms, c.frame, static_cast<int>(c.phase.size()), c.phase.data(), c.stepMs, c.fillMs, c.prepareMs,
              c.swapMs, c.submitMs);
}

void reportOneFirstPlay(const FirstPlayResult& r) {
  std::printf(
      "\nfirst minute at 540x960: title, Play, the first level played by itself through its first hazard (at z "
      "%.1f, %s)\n",
      r.hazardZ, r.pastHazard ? "passed" : "not passed");
  std::printf(
      "frames %d   median %.2f ms   99%% %.2f ms   worst %.2f ms (goal < %.0f)   over the goal %d   copying pictures "
      "%d\n",
      r.frames, r.medianMs, r.p99Ms, r.worst.ms, kFirstPlayGoalMs, r.overGoal, r.uploadingFrames);
  printCost("worst", r.worst);
  printCost("worst title", r.worstTitle);
  printCost("worst play", r.worstPlay);
  printCost("loading", r.worstLoading);
  std::printf("start-up, window opened to the title's first frame: %.1f ms\n", r.startupMs);
}

// A single worst frame on a shared machine is as much the neighbours' doing as ours, so the
// first minute is played several times and the median of the worst frames is the figure.
void reportFirstPlay(const Options& options, const char* argv0) {
  std::vector<double> worst, median, startup;
  int frames = 0;
  int uploading = 0;
  for (int run = 0; run < options.firstPlayRuns; ++run) {
    const FirstPlayResult r = runFirstPlay(540, 960, options, argv0);
    reportOneFirstPlay(r);
    worst.push_back(r.worst.ms);
    median.push_back(r.medianMs);
    startup.push_back(r.startupMs);
    frames = r.frames;
    uploading = std::max(uploading, r.uploadingFrames);
  }
  const auto middle = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::printf("\nworst frame of each run:");
  for (double w : worst) std::printf(" %.2f ms", w);
  std::printf("\n");
  std::printf(
      "figures first_play_worst_ms=%.2f first_play_worst_max_ms=%.2f first_play_median_ms=%.2f first_play_frames=%d "
      "first_play_runs=%d copying_frames=%d startup_ms=%.1f\n",
      middle(worst), *std::max_element(worst.begin(), worst.end()), middle(median), frames, options.firstPlayRuns,
      uploading, middle(startup));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--synthetic") == 0) {
      options.synthetic = true;
    } else if (std::strcmp(argv[i], "--first-play") == 0) {
      options.firstPlayOnly = true;
    } else if (hasValue && std::strcmp(argv[i], "--first-play-runs") == 0) {
      options.firstPlayRuns = std::max(1, std::atoi(argv[++i]));
    } else if (hasValue && std::strcmp(argv[i], "--list-over") == 0) {
      options.listOverMs = std::atof(argv[++i]);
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
  if (options.firstPlayOnly) {
    reportFirstPlay(options, argv[0]);
    return 0;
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
    std::printf("figures size=%s fps=%.1f own_ms=%.3f own_max_ms=%.3f draws=%d draws_max=%d allocs_per_frame=%.2f\n",
                size, r.fps, r.ownMs, r.ownMsWorst, r.drawCalls, r.drawCallsWorst, r.allocationsPerFrame);
  }
  if (!options.synthetic) reportFirstPlay(options, argv[0]);
  return 0;
}
