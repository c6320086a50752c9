// Renderer benchmark: a busy level (300 lit cubes with blob shadows, 200 interface quads,
// text, a beam and particles) drawn uncapped at the two portrait sizes.
//
//   DISPLAY=:99 build/bench/render_bench [--frames N] [--samples N] [--shot DIR]
//
// Prints frames per second, the renderer's CPU time per frame, draw calls, heap
// allocations per frame once warm, and the number of cores. --samples 4 forces
// multisampling, which by default is off on a software rasteriser.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <new>
#include <string>
#include <thread>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

// Counts heap allocations so the benchmark can show that a warm frame makes none.
std::size_t allocations = 0;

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

struct Options {
  int frames = 300;
  int samples = fb::RendererDef::kAutomaticSamples;
  std::string shotDir;
};

struct Result {
  double fps = 0.0;
  double cpuMs = 0.0;
  double cpuMsWorst = 0.0;
  double prepareMs = 0.0;
  int samples = 0;
  double processCpuMs = 0.0;
  int drawCalls = 0;
  double allocationsPerFrame = 0.0;
};

// CPU time of every thread of the process, the rasteriser's included: a measure of the
// work per frame that, unlike frames per second, hardly depends on what else the machine
// is doing.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

glm::mat4 placed(const glm::vec3& position, const glm::vec3& scale, float yawDegrees) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3{0, 1, 0});
  return glm::scale(m, scale);
}

void buildLevel(fb::RenderFrame& frame) {
  frame.camera.position = {0.0f, 5.0f, -7.0f};
  frame.camera.rotation = glm::angleAxis(glm::radians(22.0f), glm::vec3{1, 0, 0});

  fb::MeshItem track;
  track.mesh = fb::Primitive::Plane;
  track.model = placed({0.0f, 0.0f, 45.0f}, {0.8f, 1.0f, 10.0f}, 0.0f);
  track.material.color = {0.70f, 0.64f, 0.92f, 1.0f};
  track.material.texture = fb::ProceduralTexture::Stripes;
  track.material.textureScale = {1.0f, 20.0f};
  frame.meshes.push_back(track);
  fb::MeshItem field = track;
  field.model = placed({0.0f, -0.6f, 50.0f}, {10.0f, 1.0f, 14.0f}, 0.0f);
  field.material.color = {0.55f, 0.82f, 0.90f, 1.0f};
  field.material.texture = fb::ProceduralTexture::Checker;
  field.material.textureScale = {10.0f, 14.0f};
  frame.meshes.push_back(field);

  const glm::vec4 palette[4] = {
      {1.0f, 0.45f, 0.40f, 1.0f}, {1.0f, 0.82f, 0.30f, 1.0f}, {0.45f, 0.85f, 0.60f, 1.0f}, {0.55f, 0.65f, 1.0f, 1.0f}};
  for (int i = 0; i < 300; ++i) {
    const int row = i / 6;
    const int lane = i % 6;
    fb::MeshItem cube;
    cube.mesh = fb::Primitive::Cube;
    const float size = 0.6f + 0.1f * static_cast<float>(i % 3);
    cube.model = placed({-3.0f + 1.2f * lane, size * 0.5f, 3.0f + 1.6f * row}, glm::vec3{size}, 15.0f * (i % 5));
    cube.material.color = palette[i % 4];
    cube.castsBlobShadow = true;
    if (i % 7 == 0) cube.material.frost = 0.8f;
    if (i % 11 == 0) {
      cube.material.texture = fb::ProceduralTexture::Lava;
      cube.material.color = glm::vec4{1.0f};
      cube.material.emissive = {0.55f, 0.22f, 0.05f};
    }
    if (i % 13 == 0) cube.material.texture = fb::ProceduralTexture::Ice;
    if (i % 17 == 0) cube.material.color.a = 0.5f;  // fading walls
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

// 200 interface quads and a dozen labels, laid out against the 1080 x 1920 reference.
void buildInterface(fb::RenderFrame& frame, int width, int height) {
  frame.ui.clear();
  const float unit = static_cast<float>(width) / 1080.0f;
  const float top = static_cast<float>(height);
  for (int i = 0; i < 200; ++i) {
    fb::UiItem item;
    item.kind = fb::UiItemKind::Quad;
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

Result run(int width, int height, const Options& options) {
  Result result;
  fb::Window window;
  fb::WindowDef def;
  def.width = width;
  def.height = height;
  def.title = "Frostbeam render bench";
  def.vsync = false;
  if (!window.create(def)) {
    std::fprintf(stderr, "%s\n", window.lastError().c_str());
    std::exit(1);
  }
  fb::Renderer renderer;
  fb::RendererDef rendererDef;
  const char* font = std::getenv("FROSTBEAM_FONT");
  rendererDef.fontPath = font ? font : "data/fonts/DejaVuSans.ttf";
  rendererDef.samples = options.samples;
  if (!renderer.init(rendererDef)) {
    std::fprintf(stderr, "%s\n(run from the build folder, or set FROSTBEAM_FONT)\n", renderer.lastError().c_str());
    std::exit(1);
  }
  fb::RenderFrame frame;
  buildLevel(frame);
  const glm::ivec2 size = window.framebufferSize();
  buildInterface(frame, size.x, size.y);

  const int warmup = 30;
  double cpuTotal = 0.0;
  double prepareTotal = 0.0;
  std::size_t allocationsAtStart = 0;
  Clock::time_point start;
  double cpuStart = 0.0;
  for (int i = 0; i < warmup + options.frames; ++i) {
    if (i == warmup) {
      start = Clock::now();
      cpuStart = processCpuSeconds();
      allocationsAtStart = allocations;
    }
    window.pollEvents();
    frame.time = static_cast<float>(i) / 60.0f;
    // Scroll the lava and fade a wall, as a running level does.
    for (fb::MeshItem& m : frame.meshes) {
      if (m.material.texture == fb::ProceduralTexture::Lava) m.material.textureOffset.y = frame.time * 0.2f;
    }
    renderer.draw(frame, size.x, size.y);
    if (i >= warmup) {
      cpuTotal += renderer.stats().cpuMilliseconds;
      prepareTotal += renderer.stats().prepareMilliseconds;
      result.cpuMsWorst = std::max(result.cpuMsWorst, renderer.stats().cpuMilliseconds);
    }
    window.swapBuffers();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.processCpuMs = 1000.0 * (processCpuSeconds() - cpuStart) / options.frames;
  result.allocationsPerFrame = static_cast<double>(allocations - allocationsAtStart) / options.frames;
  result.fps = options.frames / seconds;
  result.cpuMs = cpuTotal / options.frames;
  result.prepareMs = prepareTotal / options.frames;
  result.samples = renderer.samples();
  result.drawCalls = renderer.stats().drawCalls;
  if (!options.shotDir.empty()) {
    const std::string path =
        options.shotDir + "/render_bench_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    if (!renderer.saveScreenshot(path)) std::fprintf(stderr, "%s\n", renderer.lastError().c_str());
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0) options.frames = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--samples") == 0) options.samples = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--shot") == 0) options.shotDir = argv[i + 1];
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "render_bench needs a display (e.g. Xvfb :99 -screen 0 1280x2048x24)\n");
    return 1;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("cores (nproc): %u   LP_NUM_THREADS: %s   frames: %d\n", std::thread::hardware_concurrency(),
              threads ? threads : "(all)", options.frames);
  std::printf(
      "renderer ms: processor time of Renderer::draw on the calling thread, GL driver included;\n"
      "own ms: the part before any GL call; all threads ms: the whole process, rasteriser included\n");
  std::printf("%-10s %7s %8s %12s %14s %8s %15s %6s %13s\n", "size", "samples", "fps", "renderer ms", "renderer worst",
              "own ms", "all threads ms", "draws", "allocs/frame");
  const int sizes[2][2] = {{540, 960}, {1080, 1920}};
  for (const auto& s : sizes) {
    const Result r = run(s[0], s[1], options);
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", s[0], s[1]);
    std::printf("%-10s %7d %8.1f %12.3f %14.3f %8.3f %15.2f %6d %13.2f\n", size, r.samples, r.fps, r.cpuMs,
                r.cpuMsWorst, r.prepareMs, r.processCpuMs, r.drawCalls, r.allocationsPerFrame);
  }
  return 0;
}
