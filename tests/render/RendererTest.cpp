// Draws real frames in a window and checks the pixels. Needs a display (Xvfb in CI); without
// one the cases that open a window are skipped.

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <iostream>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "platform/host/Window.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PictureCatalog.h"
#include "support/Screenshot.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

// The path is built from the folder of the binary named by FROSTBEAM_BINARY, so a binary at
// /b/game gives /b/data/fonts/DejaVuSans.ttf.
std::string fontPath() {
  return (fs::path(FROSTBEAM_BINARY).parent_path() / "data" / "fonts" / "DejaVuSans.ttf").string();
}

// The process id in the name keeps test processes that run side by side out of each other's files.
// Cases in one process share the folder. Each call creates it if needed, so it can be used again
// after TearDown has removed it.
fs::path scratchDir() {
  const fs::path dir = fs::temp_directory_path() / ("frostbeam-render-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

using testsupport::maxDifference;
using testsupport::Png;
using testsupport::readPng;

// A vertex is scaled first, then turned about the y axis, then moved. In another order the scale
// would stretch the position or skew the turned shape.
glm::mat4 placed(const glm::vec3& position, const glm::vec3& scale, float yawDegrees = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3{0, 1, 0});
  return glm::scale(m, scale);
}

MeshItem box(const glm::vec3& position, const glm::vec4& color, float frost = 0.0f) {
  MeshItem item;
  item.mesh = Primitive::Cube;
  item.model = placed(position, glm::vec3{1.0f});
  item.material.color = color;
  item.material.frost = frost;
  // Set for each box because the instancing case counts one blob shadow per box; an item that
  // should have none clears it afterwards, as the lava does.
  item.castsBlobShadow = true;
  return item;
}

// Colour and weight keep the defaults of UiItem; a case that depends on them sets them on the
// returned item.
UiItem textItem(const std::string& text, const UiRect& rect, float size, TextAlignH alignH) {
  UiItem item;
  item.kind = UiItemKind::Text;
  item.text.text = text;
  item.text.rect = rect;
  item.text.fontSize = size;
  item.text.alignH = alignH;
  item.text.alignV = TextAlignV::Middle;
  return item;
}

UiItem quadItem(const UiRect& rect, const glm::vec4& color, float radius = 0.0f) {
  UiItem item;
  item.kind = UiItemKind::Quad;
  item.quad.rect = rect;
  item.quad.color = color;
  item.quad.cornerRadius = radius;
  return item;
}

// The camera the runner uses: behind and above the character, looking down the track.
Camera runnerCamera() {
  Camera camera;
  camera.position = {0.0f, 4.2f, -6.5f};
  // A positive turn about x tips the view down: the forward axis (0, 0, 1) becomes about (0,
  // -0.34, 0.94).
  camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3{1, 0, 0});
  camera.verticalFovDegrees = 60.0f;
  return camera;
}

// Where a world point lands on screen, by the frame description's conventions.
glm::vec2 project(const Camera& camera, const glm::vec3& point, int width, int height) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  // The frame description looks along +z while glm::perspective expects the view along -z.
  // Flipping z after the inverse reconciles them and leaves x pointing right; without it, points
  // ahead would count as behind the camera.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(world);
  const glm::mat4 projection = glm::perspective(glm::radians(camera.verticalFovDegrees),
                                                static_cast<float>(width) / height, camera.nearPlane, camera.farPlane);
  const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
  // The division needs a point in front of the camera, where clip.w is positive.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 to pixels with y up, the convention of Png::at, so the centre of a 540 pixel wide
  // picture comes out at x = 270.
  return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height};
}

// A level as a player sees it: sky, a striped track, boxes (one frozen, one of lava),
// the character, its beam, frost particles and a few interface elements.
void buildRunnerScene(RenderFrame& frame, int width, int height) {
  frame.camera = runnerCamera();
  frame.light.direction = {-0.35f, -0.85f, 0.45f};
  frame.sky.top = {0.32f, 0.58f, 0.94f};
  frame.sky.bottom = {0.80f, 0.90f, 0.98f};
  frame.time = 1.25f;

  MeshItem track;
  track.mesh = Primitive::Plane;
  track.model = placed({0.0f, 0.0f, 35.0f}, {0.6f, 1.0f, 8.0f});
  track.material.color = {0.70f, 0.64f, 0.92f, 1.0f};
  track.material.texture = TextureKind::Stripes;
  track.material.textureScale = {1.0f, 16.0f};
  // The track has to stay first in the list: the runner case reads its colour from meshes[0].
  frame.meshes.push_back(track);

  MeshItem field = track;
  // The field lies 0.6 below the track, so the two planes never compete for the same depth.
  field.model = placed({0.0f, -0.6f, 40.0f}, {8.0f, 1.0f, 12.0f});
  field.material.color = {0.55f, 0.82f, 0.90f, 1.0f};
  field.material.texture = TextureKind::Checker;
  field.material.textureScale = {8.0f, 12.0f};
  frame.meshes.push_back(field);

  frame.meshes.push_back(box({-1.6f, 0.5f, 6.0f}, {1.0f, 0.45f, 0.40f, 1.0f}));
  frame.meshes.push_back(box({1.5f, 0.5f, 9.0f}, {1.0f, 0.82f, 0.30f, 1.0f}));
  frame.meshes.push_back(box({0.0f, 0.5f, 13.0f}, {0.45f, 0.85f, 0.60f, 1.0f}, 0.8f));
  MeshItem lava = box({-1.2f, 0.25f, 17.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  // box() gives a scale of one, so the whole matrix is replaced to make a wide, flat block.
  lava.model = placed({-1.2f, 0.25f, 17.0f}, {2.0f, 0.5f, 2.0f});
  lava.material.texture = TextureKind::Lava;
  lava.material.textureOffset = {0.0f, 0.3f};
  lava.material.emissive = {0.55f, 0.22f, 0.05f};
  lava.castsBlobShadow = false;
  frame.meshes.push_back(lava);

  MeshItem body;
  body.mesh = Primitive::Capsule;
  body.model = placed({0.0f, 0.75f, 0.0f}, {0.6f, 0.4f, 0.6f});
  body.material.color = {0.30f, 0.50f, 0.95f, 1.0f};
  body.castsBlobShadow = true;
  frame.meshes.push_back(body);
  MeshItem head = body;
  head.mesh = Primitive::Sphere;
  head.model = placed({0.0f, 1.45f, 0.0f}, glm::vec3{0.45f});
  head.material.color = {1.0f, 0.85f, 0.72f, 1.0f};
  head.castsBlobShadow = false;
  frame.meshes.push_back(head);

  BeamItem beam;
  // The beam runs along z from 0.5 to 12.5 at height 1, which is why the runner case samples it at
  // (0, 1, 4).
  beam.start = {0.0f, 1.0f, 0.5f};
  beam.direction = {0.0f, 0.0f, 1.0f};
  beam.length = 12.0f;
  beam.width = 0.22f;
  frame.beams.push_back(beam);

  for (int i = 0; i < 24; ++i) {
    // Steps of 0.9 radians spread the 24 particles over more than three turns around the frozen
    // box at z = 13. The positions come from the index and not from random numbers, so each run
    // draws the same picture.
    const float a = static_cast<float>(i) * 0.9f;
    ParticleItem p;
    p.position = {std::cos(a) * 0.9f, 0.6f + 0.5f * std::sin(a * 1.7f), 13.0f + std::sin(a) * 0.9f};
    p.size = 0.18f + 0.05f * static_cast<float>(i % 3);
    p.color = {0.85f, 0.95f, 1.0f, 0.8f};
    frame.particles.push_back(p);
  }

  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Interface sizes are written for a width of 1080 and scaled from there: at 540 the unit is 0.5
  // and the 100 unit panel is 50 pixels high.
  const float unit = w / 1080.0f;
  // The panel has to stay first in the interface list, because the runner case takes its rectangle
  // from ui[0].
  frame.ui.push_back(
      quadItem({w * 0.25f, h - 150 * unit, w * 0.5f, 100 * unit}, {0.08f, 0.12f, 0.25f, 0.7f}, 50 * unit));
  frame.ui.push_back(
      textItem("Level 3", {w * 0.25f, h - 150 * unit, w * 0.5f, 100 * unit}, 64 * unit, TextAlignH::Center));
  UiItem bar = quadItem({w * 0.15f, 80 * unit, w * 0.7f, 36 * unit}, {1.0f, 1.0f, 1.0f, 0.35f}, 18 * unit);
  // push_back stores a copy, so the same item can be changed below and pushed again as the bright
  // 60 percent fill over this faint background.
  frame.ui.push_back(bar);
  bar.quad.color = {0.40f, 0.85f, 1.0f, 1.0f};
  bar.quad.fillMethod = FillMethod::Horizontal;
  bar.quad.fillAmount = 0.6f;
  frame.ui.push_back(bar);
}

// Holds one window and one renderer per case. SetUp does not create them because the cases want
// different sizes and sample counts, so a case calls open() first, then draws and reads back the
// saved picture.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
    // llvmpipe takes a thread per core unless told otherwise; tests run side by side.
    setenv("LP_NUM_THREADS", "2", 0);
  }

  // Screenshots stay for a look when a case fails, or when FROSTBEAM_KEEP_SCREENSHOTS is set.
  void TearDown() override {
    if (HasFailure() || std::getenv("FROSTBEAM_KEEP_SCREENSHOTS") != nullptr) {
      std::cout << "screenshots in " << scratchDir().string() << "\n";
    } else {
      std::error_code ignored;
      // The error code overload keeps a failed clean-up from throwing out of TearDown.
      fs::remove_all(scratchDir(), ignored);
    }
  }

  // The window comes first because the renderer's init needs its OpenGL context; init without one
  // is expected to fail, as the last case checks.
  void open(int width, int height, int samples = RendererDef::kAutomaticSamples) {
    ASSERT_TRUE(window.create(width, height, "Frostbeam test")) << window.lastError();
    RendererDef def;
    def.fontPath = fontPath();
    def.samples = samples;
    ASSERT_TRUE(renderer.init(def)) << renderer.lastError();
  }

  // Saves before swapping, since the contents of a back buffer are undefined after a swap. The
  // returned size is the real framebuffer's, which callers can compare with what they asked for.
  glm::ivec2 drawAndSave(const RenderFrame& frame, const fs::path& path) {
    const glm::ivec2 size = window.framebufferSize();
    renderer.draw(frame, size.x, size.y);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(renderer.saveScreenshot(path.string())) << renderer.lastError();
    window.swapBuffers();
    return size;
  }

  // Declared first so that it outlives the renderer, whose GL objects need its context.
  Window window;
  Renderer renderer;
};

class RendererSizeTest : public RendererTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(RendererSizeTest, DrawsARunnerFrameWithSkyTrackBeamAndText) {
  const glm::ivec2 requested = GetParam();
  open(requested.x, requested.y);
  RenderFrame frame;
  buildRunnerScene(frame, requested.x, requested.y);
  const fs::path path = scratchDir() / ("runner-" + std::to_string(requested.x) + ".png");
  const glm::ivec2 size = drawAndSave(frame, path);
  // The scene was laid out for the requested size, so with another framebuffer size the sample
  // positions below would miss their targets.
  ASSERT_EQ(size, requested);

  const Png png = readPng(path);
  ASSERT_EQ(png.width, size.x);
  ASSERT_EQ(png.height, size.y);

  // Not blank: the picture has many distinct colours.
  std::set<std::uint32_t> colours;
  // Takes each 97th pixel, starting on its red byte. At 540 x 960 that is 5345 samples, and since
  // 97 does not divide the width they fall in changing columns.
  for (size_t i = 0; i < png.rgb.size(); i += 3 * 97) {
    colours.insert(png.rgb[i] | (png.rgb[i + 1] << 8) | (png.rgb[i + 2] << 16));
  }
  EXPECT_GT(colours.size(), 200u);

  // Sky near the top left, beside the interface panel: the gradient for that direction.
  const int skyX = size.x / 10;
  // At 540 x 960 the sample is (54, 936), left of the panel, which starts at x = 135.
  const int skyY = size.y - size.y / 40;
  const Camera& camera = frame.camera;
  const float tanHalf = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
  const glm::vec2 ndc{2.0f * (skyX + 0.5f) / size.x - 1.0f, 2.0f * (skyY + 0.5f) / size.y - 1.0f};
  // The ray through the pixel's centre on a plane at distance 1: tanHalf is half the plane's
  // height, and the aspect ratio widens x.
  const glm::vec3 local{ndc.x * tanHalf * size.x / size.y, ndc.y * tanHalf, 1.0f};
  const glm::vec3 direction = glm::normalize(camera.rotation * local);
  // At 540 x 960 direction.y is about 0.15, which gives t of about 0.18, a colour close to the
  // bottom of the gradient. The light comes from behind the camera, so the gradient alone is
  // compared.
  const float t = glm::smoothstep(-0.02f, 0.6f, direction.y);
  const glm::vec3 expectedSky = glm::mix(frame.sky.bottom, frame.sky.top, t);
  EXPECT_LT(maxDifference(png.at(skyX, skyY), expectedSky), 0.03f)
      << "sky pixel " << png.at(skyX, skyY).r << " " << png.at(skyX, skyY).g << " " << png.at(skyX, skyY).b;

  // The track just ahead of the character, between two lanes of boxes: its colour, lit.
  const glm::vec2 ground = project(camera, {0.8f, 0.0f, 3.0f}, size.x, size.y);
  const glm::vec3 groundPixel = png.at(static_cast<int>(ground.x), static_cast<int>(ground.y));
  const glm::vec4 trackColour = frame.meshes[0].material.color;
  // The tolerance is wide because light and stripes change the shade; the two comparisons after it
  // pin down the hue instead.
  EXPECT_LT(maxDifference(groundPixel, glm::vec3(trackColour)), 0.22f);
  // Lavender: unlike the sky, more red than green.
  EXPECT_GT(groundPixel.r, groundPixel.g + 0.02f);
  EXPECT_GT(groundPixel.b, groundPixel.r);

  // The beam glows brighter than the track beside it.
  const glm::vec2 onBeam = project(camera, {0.0f, 1.0f, 4.0f}, size.x, size.y);
  const glm::vec2 besideBeam = project(camera, {0.0f, 1.0f, 4.0f}, size.x, size.y) + glm::vec2{size.x * 0.12f, 0};
  const glm::vec3 beamPixel = png.at(static_cast<int>(onBeam.x), static_cast<int>(onBeam.y));
  const glm::vec3 besidePixel = png.at(static_cast<int>(besideBeam.x), static_cast<int>(besideBeam.y));
  // The sums run from 0 to 3, so the beam has to be brighter by 0.1 a channel on average.
  EXPECT_GT(beamPixel.r + beamPixel.g + beamPixel.b, besidePixel.r + besidePixel.g + besidePixel.b + 0.3f);

  // White text inside its panel; the panel's ends, away from the text, stay dark.
  const UiRect& panel = frame.ui[0].quad.rect;
  int bright = 0;
  int brightAtEnds = 0;
  // Two pixels are left out on each side so that the panel's blended border is not counted.
  for (int y = static_cast<int>(panel.y) + 2; y < static_cast<int>(panel.y + panel.h) - 2; ++y) {
    for (int x = static_cast<int>(panel.x) + 2; x < static_cast<int>(panel.x + panel.w) - 2; ++x) {
      const glm::vec3 p = png.at(x, y);
      if (p.r > 0.8f && p.g > 0.8f && p.b > 0.8f) {
        ++bright;
        // The ends are the outer 15 percent on each side: in the 540 wide picture the panel spans
        // x 135 to 405, and its ends lie left of 175.5 and right of 364.5.
        if (x < panel.x + panel.w * 0.15f || x > panel.x + panel.w * 0.85f) ++brightAtEnds;
      }
    }
  }
  // Three percent of the panel, about 405 pixels at 540 x 960.
  EXPECT_GT(bright, static_cast<int>(panel.w * panel.h * 0.03f));
  EXPECT_EQ(brightAtEnds, 0);

  const RenderStats& stats = renderer.stats();
  EXPECT_EQ(stats.meshItems, static_cast<int>(frame.meshes.size()));
  EXPECT_GT(stats.glyphs, 4);
  EXPECT_EQ(stats.beams, 1);
  // The frame lists 37 items: 8 meshes, 1 beam, 24 particles and 4 interface items. One call for
  // each would break this limit, so it holds only if items are batched.
  EXPECT_LT(stats.drawCalls, 20);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, RendererSizeTest,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}), [](const auto& test) {
                           return std::to_string(test.param.x) + "x" + std::to_string(test.param.y);
                         });

// A flat, unlit test bench: the camera looks at quads that face it, lit only by their own
// glow, in front of a sky of one colour. Pixel colours then follow from blending alone.
RenderFrame blendingBench() {
  RenderFrame frame;
  frame.camera.position = {0.0f, 0.0f, 0.0f};
  // glm's constructor takes w first, so this is the identity and the camera looks along +z.
  frame.camera.rotation = glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
  // With no direct or ambient light a mesh contributes just its emissive colour, which makes the
  // expected values exact.
  frame.light.color = glm::vec3{0.0f};
  frame.light.ambient = glm::vec3{0.0f};
  frame.sky.top = frame.sky.bottom = {0.0f, 0.0f, 1.0f};
  frame.sky.fogStart = frame.sky.fogEnd = 0.0f;
  return frame;
}

// The result on screen is alpha * emissive + (1 - alpha) * what lies behind: red at alpha 0.2 over
// the blue sky gives (0.2, 0, 0.8).
MeshItem glowingQuad(const glm::vec3& emissive, float alpha, float z) {
  MeshItem item;
  item.mesh = Primitive::Quad;
  item.model = placed({0.0f, 0.0f, z}, {4.0f, 4.0f, 1.0f});
  item.material.color = {0.0f, 0.0f, 0.0f, alpha};
  item.material.emissive = emissive;
  return item;
}

TEST_F(RendererTest, FadedMeshesBlendWithWhatIsBehindThem) {
  open(200, 200);
  const struct {
    const char* name;
    float alpha;
    glm::vec3 expected;
  } cases[] = {
      {"opaque", 1.0f, {1.0f, 0.0f, 0.0f}},
      {"half faded", 0.5f, {0.5f, 0.0f, 0.5f}},
      {"mostly faded", 0.2f, {0.2f, 0.0f, 0.8f}},
      {"gone", 0.0f, {0.0f, 0.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    // Each pass starts from a fresh frame; otherwise the quads of earlier passes would still be in
    // the picture.
    RenderFrame frame = blendingBench();
    frame.meshes.push_back(glowingQuad({1, 0, 0}, c.alpha, 3.0f));
    const fs::path path = scratchDir() / "fade.png";
    drawAndSave(frame, path);
    const Png png = readPng(path);
    EXPECT_LT(maxDifference(png.at(100, 100), c.expected), 0.02f) << c.name;
  }
}

TEST_F(RendererTest, TransparentMeshesAreDrawnFromBackToFront) {
  open(200, 200);
  RenderFrame frame = blendingBench();
  // Listed near first: drawn in list order the far green quad would cover the red one.
  frame.meshes.push_back(glowingQuad({1, 0, 0}, 0.5f, 3.0f));
  // Back to front, green over blue gives (0, 0.5, 0.5) and red over that (0.5, 0.25, 0.25).
  // Blending in list order would end at (0.25, 0.5, 0.25).
  frame.meshes.push_back(glowingQuad({0, 1, 0}, 0.5f, 5.0f));
  const fs::path path = scratchDir() / "order.png";
  drawAndSave(frame, path);
  const Png png = readPng(path);
  // red over (green over blue)
  EXPECT_LT(maxDifference(png.at(100, 100), {0.5f, 0.25f, 0.25f}), 0.02f);
}

// Edges are smoothed when multisampling is on, and the smoothing shows in screenshots
// (window multisampling would not: it is resolved only on the way to the screen).
TEST_F(RendererTest, MultisampledEdgesShowInScreenshots) {
  for (int samples : {0, 4}) {
    open(200, 200, samples);
    RenderFrame frame = blendingBench();
    MeshItem quad = glowingQuad({1, 0, 0}, 1.0f, 3.0f);
    // The turn makes the edges cross pixels at a slant; upright edges could fall on pixel borders
    // and leave nothing to smooth. It is applied before the scale, which is equal in x and y, so
    // the quad stays square.
    quad.model = glm::rotate(quad.model, glm::radians(30.0f), glm::vec3{0, 0, 1});
    frame.meshes.push_back(quad);
    const fs::path path = scratchDir() / ("edges-" + std::to_string(samples) + ".png");
    drawAndSave(frame, path);
    const Png png = readPng(path);
    int blended = 0;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x) {
        const glm::vec3 p = png.at(x, y);
        // The quad is pure red and the sky has no red, so a value in between can come only from a
        // pixel that mixes both.
        if (p.r > 0.1f && p.r < 0.9f) ++blended;
      }
    }
    EXPECT_EQ(renderer.samples(), samples);
    if (samples == 0) {
      EXPECT_EQ(blended, 0);
    } else {
      EXPECT_GT(blended, 100) << "the quad's edges are a few hundred pixels long";
    }
    // The renderer goes first because its GL objects need the window's context. Both have to be
    // gone before the next pass opens them with another sample count.
    renderer.shutdown();
    window.destroy();
  }
}

TEST_F(RendererTest, AnUnsetCameraStillDrawsTheScene) {
  open(100, 100);
  RenderFrame frame = blendingBench();
  // An all-zero quaternion has no length, so normalizing it plainly would divide by zero. The quad
  // in the centre shows that the scene is still drawn looking along +z.
  frame.camera.rotation = glm::quat{0.0f, 0.0f, 0.0f, 0.0f};
  frame.meshes.push_back(glowingQuad({1, 0, 0}, 1.0f, 3.0f));
  const fs::path path = scratchDir() / "unset-camera.png";
  drawAndSave(frame, path);
  EXPECT_LT(maxDifference(readPng(path).at(50, 50), {1, 0, 0}), 0.02f);
}

// A parallel view (a level seen from above, to scale) shows a thing the same size however far
// it is: a 4-wide quad in a view 8 tall fills half the picture, near or far.
TEST_F(RendererTest, AParallelViewShowsThingsToScaleAtAnyDistance) {
  open(100, 100);
  for (float distance : {3.0f, 30.0f, 150.0f}) {
    SCOPED_TRACE(distance);
    RenderFrame frame = blendingBench();
    frame.camera.orthographicHeight = 8.0f;
    frame.meshes.push_back(glowingQuad({1, 0, 0}, 1.0f, distance));
    const fs::path path = scratchDir() / "parallel-view.png";
    drawAndSave(frame, path);
    const auto png = readPng(path);
    EXPECT_LT(maxDifference(png.at(50, 50), {1, 0, 0}), 0.02f);
    EXPECT_LT(maxDifference(png.at(28, 50), {1, 0, 0}), 0.02f) << "inside, a quarter in from the edge";
    EXPECT_LT(maxDifference(png.at(72, 72), {1, 0, 0}), 0.02f);
    EXPECT_LT(maxDifference(png.at(22, 50), {0, 0, 1}), 0.02f) << "outside: the sky";
    EXPECT_LT(maxDifference(png.at(50, 78), {0, 0, 1}), 0.02f);
  }
}

TEST_F(RendererTest, RepeatedPrimitivesAreInstancedPerTexture) {
  open(320, 480);
  RenderFrame frame;
  frame.camera = runnerCamera();
  const TextureKind textures[3] = {TextureKind::None, TextureKind::Ice, TextureKind::Stripes};
  for (int i = 0; i < 300; ++i) {
    MeshItem item = box({static_cast<float>(i % 10) - 4.5f, 0.5f, 4.0f + static_cast<float>(i / 10)}, {1, 1, 1, 1});
    // The textures alternate from box to box, so three batches of 100 result only when the
    // renderer groups by texture and not by neighbours in the list.
    item.material.texture = textures[i % 3];
    frame.meshes.push_back(item);
  }
  const glm::ivec2 size = window.framebufferSize();
  renderer.draw(frame, size.x, size.y);
  const RenderStats& stats = renderer.stats();
  EXPECT_EQ(stats.opaqueBatches, 3);
  EXPECT_EQ(stats.blobShadows, 300);
  // Three batches, the sky and one call for every shadow together.
  EXPECT_EQ(stats.drawCalls, 5);
}

TEST_F(RendererTest, PicturesComeFromTheCatalogueKeepTheirOrientationAndFollowReplacements) {
  open(200, 200);
  PictureCatalog catalog((scratchDir() / "pictures").string(), "pictures");
  renderer.setPictures(&catalog);
  // 2 x 2, top row first: red, green / blue, white.
  const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(catalog.addPicture("quadrants", 2, 2, std::span<const std::uint8_t>(pixels)));

  RenderFrame frame = blendingBench();
  // White leaves the picture's colours as they are.
  UiItem quad = quadItem({0, 0, 200, 200}, {1, 1, 1, 1});
  quad.quad.picture = "quadrants";
  frame.ui.push_back(quad);
  const fs::path shot = scratchDir() / "quadrants.png";
  drawAndSave(frame, shot);
  const Png image = readPng(shot);
  // The samples lie 20 pixels from the edges. Each source pixel covers 100 x 100, so this is far
  // from the middle, where filtering could mix neighbours.
  EXPECT_LT(maxDifference(image.at(20, 180), {1, 0, 0}), 0.02f) << "top left";
  EXPECT_LT(maxDifference(image.at(180, 180), {0, 1, 0}), 0.02f) << "top right";
  EXPECT_LT(maxDifference(image.at(20, 20), {0, 0, 1}), 0.02f) << "bottom left";
  EXPECT_LT(maxDifference(image.at(180, 20), {1, 1, 1}), 0.02f) << "bottom right";
  EXPECT_EQ(renderer.stats().missingPictures, 0);

  // A picture replaced in the catalogue shows the new pixels from the next frame.
  const std::uint8_t yellow[4] = {255, 255, 0, 255};
  ASSERT_TRUE(catalog.addPicture("quadrants", 1, 1, std::span<const std::uint8_t>(yellow)));
  // The frame is drawn again unchanged, so the yellow can only come from the catalogue. The
  // replacement also has another size, 1 x 1 instead of 2 x 2.
  drawAndSave(frame, shot);
  EXPECT_LT(maxDifference(readPng(shot).at(20, 180), {1, 1, 0}), 0.02f);
}

// Copied between frames, a scene's pictures cost its frames nothing; one added later is
// copied by the next call, and one nobody copied is still drawn by the frame that needs it.
TEST_F(RendererTest, PicturesCopiedBetweenFramesLeaveNoneForTheFrame) {
  open(200, 200);
  PictureCatalog catalog((scratchDir() / "no-pictures").string(), "pictures");
  renderer.setPictures(&catalog);
  const std::uint8_t red[4] = {255, 0, 0, 255};
  const std::uint8_t blue[4] = {0, 0, 255, 255};
  ASSERT_TRUE(catalog.addPicture("red", 1, 1, std::span<const std::uint8_t>(red)));
  ASSERT_TRUE(catalog.addPicture("blue", 1, 1, std::span<const std::uint8_t>(blue)));
  renderer.uploadPictures();

  RenderFrame frame = blendingBench();
  UiItem left = quadItem({0, 0, 100, 200}, {1, 1, 1, 1});
  left.quad.picture = "red";
  UiItem right = quadItem({100, 0, 100, 200}, {1, 1, 1, 1});
  right.quad.picture = "blue";
  frame.ui = {left, right};
  const fs::path shot = scratchDir() / "copied-pictures.png";
  drawAndSave(frame, shot);
  EXPECT_EQ(renderer.stats().pictureUploads, 0);
  EXPECT_EQ(renderer.stats().missingPictures, 0);
  const Png image = readPng(shot);
  EXPECT_LT(maxDifference(image.at(50, 100), {1, 0, 0}), 0.02f);
  EXPECT_LT(maxDifference(image.at(150, 100), {0, 0, 1}), 0.02f);

  ASSERT_TRUE(catalog.addPicture("red", 1, 1, std::span<const std::uint8_t>(blue)));
  renderer.uploadPictures();
  drawAndSave(frame, shot);
  EXPECT_EQ(renderer.stats().pictureUploads, 0) << "a replaced picture is copied again between frames";
  EXPECT_LT(maxDifference(readPng(shot).at(50, 100), {0, 0, 1}), 0.02f);

  ASSERT_TRUE(catalog.addPicture("late", 1, 1, std::span<const std::uint8_t>(red)));
  frame.ui[1].quad.picture = "late";
  drawAndSave(frame, shot);
  EXPECT_EQ(renderer.stats().pictureUploads, 1);
  EXPECT_LT(maxDifference(readPng(shot).at(150, 100), {1, 0, 0}), 0.02f);
}

// A widget turned by 45 degrees is a diamond inside its bounds, not the bounds.
TEST_F(RendererTest, TurnedQuadsSpanTheirCorners) {
  open(200, 200);
  RenderFrame frame = blendingBench();
  UiItem quad = quadItem({40, 40, 120, 120}, {1, 0, 0, 1});
  quad.quad.turned = true;
  // The corners go counter-clockwise with y up: bottom, right, top, left.
  quad.quad.corners[0] = {100, 40};
  quad.quad.corners[1] = {160, 100};
  quad.quad.corners[2] = {100, 160};
  quad.quad.corners[3] = {40, 100};
  frame.ui.push_back(quad);
  const fs::path shot = scratchDir() / "turned.png";
  drawAndSave(frame, shot);
  const Png image = readPng(shot);
  EXPECT_LT(maxDifference(image.at(100, 100), {1, 0, 0}), 0.02f) << "centre";
  EXPECT_LT(maxDifference(image.at(150, 100), {1, 0, 0}), 0.02f) << "near the right corner";
  // The diamond holds points whose x and y distances from (100, 100) add up to at most 60. (150,
  // 100) gives 50 and is inside; (48, 48) gives 104 and is outside, though within the bounds.
  EXPECT_LT(maxDifference(image.at(48, 48), {0, 0, 1}), 0.02f) << "the bounds' corner stays empty";
}

// Light letters get a dark halo so that they read on a bright sky; dark ones keep clean
// edges. Bold letters cover more of their line.
TEST_F(RendererTest, TextIsHaloedWhenLightAndWiderWhenBold) {
  open(400, 120);
  // Each call overwrites the same file, so the picture is read back before the next one is drawn.
  const auto render = [&](const glm::vec4& color, bool bold) {
    RenderFrame frame = blendingBench();
    UiItem text = textItem("Freeze the boxes", {0, 0, 400, 120}, 48.0f, TextAlignH::Center);
    text.text.color = color;
    text.text.bold = bold;
    frame.ui.push_back(text);
    const fs::path shot = scratchDir() / "text.png";
    drawAndSave(frame, shot);
    return readPng(shot);
  };
  const auto count = [](const Png& png, auto&& test) {
    int n = 0;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x) n += test(png.at(x, y)) ? 1 : 0;
    }
    return n;
  };
  // The background is pure blue: the halo darkens it, white letters lighten it.
  const auto darkened = [](const glm::vec3& p) { return p.b < 0.8f && p.r < 0.3f; };
  // The background has no red and the dark letters have 0.1, so this counts light letters alone.
  const auto inked = [](const glm::vec3& p) { return p.r > 0.5f; };
  const Png white = render({1, 1, 1, 1}, false);
  const Png whiteBold = render({1, 1, 1, 1}, true);
  const Png dark = render({0.1f, 0.1f, 0.1f, 1}, false);
  EXPECT_GT(count(white, darkened), 200);
  // At least a tenth more ink. Multiplying before dividing matters with integers: 1000 * 11 / 10
  // is 1100, while 11 / 10 by itself would be 1.
  EXPECT_GT(count(whiteBold, inked), count(white, inked) * 11 / 10);
  // Dark letters darken the blue by themselves; what matters is that nothing spreads past
  // them: as many pixels are touched as white letters light up.
  EXPECT_LT(count(dark, darkened), count(white, inked) * 3 / 2);
}

TEST_F(RendererTest, AMissingPictureDrawsThePlainColourAndIsCounted) {
  open(100, 100);
  RenderFrame frame = blendingBench();
  UiItem quad = quadItem({0, 0, 100, 100}, {0, 1, 0, 1});
  quad.quad.picture = "never registered";
  frame.ui.push_back(quad);
  const fs::path shot = scratchDir() / "missing-picture.png";
  drawAndSave(frame, shot);
  EXPECT_EQ(renderer.stats().missingPictures, 1);
  EXPECT_LT(maxDifference(readPng(shot).at(50, 50), {0, 1, 0}), 0.02f);
}

TEST_F(RendererTest, ScreenshotsReportWhereTheyCannotBeWritten) {
  open(100, 100);
  // No frame has been drawn yet, so there is nothing to save and the call has to report that.
  EXPECT_FALSE(renderer.saveScreenshot((scratchDir() / "before-any-frame.png").string()));
  RenderFrame frame = blendingBench();
  renderer.draw(frame, 100, 100);
  // scratchDir() creates just its own folder, so the parents of this file do not exist. The frame
  // drawn above leaves the path as the reason for the failure.
  const std::string unwritable = (scratchDir() / "no" / "such" / "folder" / "shot.png").string();
  EXPECT_FALSE(renderer.saveScreenshot(unwritable));
  EXPECT_NE(renderer.lastError().find(unwritable), std::string::npos) << renderer.lastError();
}

TEST_F(RendererTest, InitFailsClearlyWithoutTheFont) {
  // Creates the window directly because open() asserts that init succeeds, and here it has to
  // fail.
  ASSERT_TRUE(window.create(100, 100, "Frostbeam test")) << window.lastError();
  RendererDef def;
  def.fontPath = (scratchDir() / "NoSuchFont.ttf").string();
  EXPECT_FALSE(renderer.init(def));
  EXPECT_NE(renderer.lastError().find("NoSuchFont.ttf"), std::string::npos) << renderer.lastError();
  EXPECT_FALSE(renderer.ready());
}

TEST_F(RendererTest, TheStatsOverlayAddsItsPanelAndText) {
  open(540, 960);
  RenderFrame frame = blendingBench();
  renderer.draw(frame, 540, 960);
  // Kept as a number of its own, because the next draw renews the stats. The bench has no text, so
  // it must be 0 and the later glyphs belong to the overlay.
  const int without = renderer.stats().glyphs;
  renderer.setStatsOverlayVisible(true);
  renderer.draw(frame, 540, 960);
  EXPECT_EQ(without, 0);
  EXPECT_GE(renderer.stats().glyphs, 5);
}

// Uses no fixture, so it also runs without a display. The font path is the regular one, which
// leaves the lack of a context as the expected complaint.
TEST(RendererWithoutContext, InitFailsInsteadOfCrashing) {
  Renderer renderer;
  RendererDef def;
  def.fontPath = fontPath();
  EXPECT_FALSE(renderer.init(def));
  EXPECT_NE(renderer.lastError().find("OpenGL"), std::string::npos) << renderer.lastError();
}

}  // namespace
}  // namespace fb
