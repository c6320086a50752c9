/*
 * Turns a RenderFrame into OpenGL draw calls and leaves the picture in the window's back buffer.
 * draw runs prepare, which sorts, batches and builds vertices, then submit, which draws opaque
 * meshes, sky, shadows, transparent meshes, particles, beams and interface in that order. The
 * view, the mesh queue and the vertex lists carry the results from one to the other, and prepared_
 * ties each submit to a successful prepare. init has to succeed first, with a GL context current;
 * a failure there goes through fail, which releases everything.
 */
#include "platform/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/TextureGenerator.h"
#include "platform/services/Files.h"
#include "platform/services/Log.h"
#include "platform/services/StartupSlices.h"
#include "platform/ui/PictureCatalog.h"

namespace fb {
namespace {

using Type = VertexAttribute::Type;
using Clock = std::chrono::steady_clock;

// Height added to blob shadows along +Y, so that they do not lie in the same plane as the ground
// they fall on.
constexpr float kShadowLift = 0.01f;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Without a per-thread clock this falls back to wall-clock time, and the processor figures in the
// statistics then include waiting.
double threadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
#else
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
#endif
}

void setVec3(int location, const glm::vec3& v) { glUniform3fv(location, 1, glm::value_ptr(v)); }

void setMat4(int location, const glm::mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }

// Used by init to pick a default sample count. A driver that gives no name is treated as software,
// the cheaper choice.
bool softwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return true;
  const std::string renderer(name);
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (renderer.find(soft) != std::string::npos) return true;
  }
  return false;
}

// The beam shimmers a little, differently for each beam.
float flicker(float time, int index) {
  // The product of the two sines stays between -1 and 1, so the result stays between 0.70 and
  // 1.00. The index only shifts the phases, which keeps neighbouring beams out of step.
  const float i = static_cast<float>(index);
  return 0.85f + 0.15f * std::sin(time * 47.0f + i * 1.7f) * std::sin(time * 31.0f + i * 0.9f);
}

}  // namespace

Renderer::Renderer() {
  overlayPanel_.color = {0.05f, 0.07f, 0.12f, 0.72f};
  overlayText_.color = {0.92f, 1.0f, 0.92f, 1.0f};
}

Renderer::~Renderer() { shutdown(); }

// Returns false so that callers can write "return fail(...)". shutdown leaves error_ alone, so the
// message outlives the clean-up.
bool Renderer::fail(const std::string& message) {
  error_ = message;
  shutdown();
  return false;
}

bool Renderer::init(const RendererDef& def) {
  // Releasing first makes a second init start from nothing instead of building over live GL
  // objects.
  shutdown();
  error_.clear();
  // Without a current context GL answers nothing; say so instead of crashing later.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) return fail("renderer: no OpenGL context is current");
  const int number = glVersionNumber();
  const bool desktop = glIsDesktop();
  // The number is compared as major and minor digits together: 33 is 3.3. Desktop GL and GL ES
  // have different minimums.
  if ((desktop && number < 33) || (!desktop && number < 30)) {
    return fail(std::string("renderer: OpenGL 3.3 or OpenGL ES 3.0 is needed, this context has ") + version);
  }
  std::string detail;
  std::vector<std::string> fonts{def.fontPath};
  fonts.insert(fonts.end(), def.fallbackFontPaths.begin(), def.fallbackFontPaths.end());
  std::string missing;
  // A failed load ends init, while names returned in missing are merely kept in missingFonts_ and
  // start-up goes on.
  if (!font_.load(fonts, detail, &missing, def.fontBaseSize)) return fail("renderer: " + detail);
  missingFonts_ = missing;
  // A negative count leaves the choice to the renderer: 4 samples on a GPU, none on a software
  // rasteriser. RenderTarget::ensure still lowers it to what the driver offers.
  samples_ = def.samples >= 0 ? def.samples : (softwareRasteriser() ? 0 : 4);
  StartupSlices::yieldIfDue();
  if (!buildPrograms()) return false;
  StartupSlices::yieldIfDue();
  buildGeometry();
  if (!buildTextures()) return false;
  StartupSlices::yieldIfDue();
  // Has to be set before warmUp, because prepare returns early while ready_ is false and the
  // warm-up frame would draw nothing.
  ready_ = true;
  warmUp();
  return true;
}

// Draws, once, a tiny frame that meets every way of drawing the renderer has. Drivers
// prepare the code for each on first use; done here, that happens at start-up rather than
// as a hitch the first time the beam fires or a box fades.
void Renderer::warmUp() {
  RenderFrame frame;
  frame.camera.position = {0.0f, 0.0f, -3.0f};
  // Four items per texture: frost 0 and 1 crossed with alpha 1 and 0.5, so that plain and frosted
  // surfaces are met both solid and see-through.
  for (int texture = 0; texture < kTextureKindCount; ++texture) {
    for (float frost : {0.0f, 1.0f}) {
      for (float alpha : {1.0f, 0.5f}) {
        MeshItem item;
        item.material.texture = static_cast<TextureKind>(texture);
        item.material.frost = frost;
        item.material.color.a = alpha;
        item.castsBlobShadow = true;
        frame.meshes.push_back(item);
      }
    }
  }
  frame.beams.emplace_back();
  frame.particles.emplace_back();
  frame.shadows.emplace_back();
  UiItem quad;
  quad.quad.rect = {0.0f, 0.0f, 8.0f, 8.0f};
  quad.quad.cornerRadius = 2.0f;
  frame.ui.push_back(quad);
  UiItem text;
  text.kind = UiItemKind::Text;
  text.text.text = "Aa";
  text.text.rect = {0.0f, 0.0f, 16.0f, 16.0f};
  text.text.fontSize = 8.0f;
  frame.ui.push_back(text);
  constexpr int kSize = 16;
  draw(frame, kSize, kSize);
  // Wiped so that the first real prepare does not hand the warm-up's figures to the overlay as the
  // previous frame.
  stats_ = RenderStats{};
  // Nothing the caller drew is on show yet.
  target_.destroy();
}

// Runs from the destructor, from init and from fail, so it must cope with a renderer that is only
// partly built. pictures_ is kept: a later init can go on with the same catalogue.
void Renderer::shutdown() {
  ready_ = false;
  target_.destroy();
  for (ShaderProgram& program : meshPrograms_) program.destroy();
  skyProgram_.destroy();
  shadowProgram_.destroy();
  particleProgram_.destroy();
  beamProgram_.destroy();
  uiProgram_.destroy();
  for (auto& details : meshes_) {
    for (GpuMesh& mesh : details) mesh.destroy();
  }
  for (Texture2D& texture : textures_) texture.destroy();
  fontTexture_.destroy();
  pictureTextures_.clear();
  // The picture textures are gone, so the next uploadPictures must run even though the catalogue's
  // generation has not changed.
  uploadedGeneration_.reset();
  for (GpuBuffer* buffer : {&instanceBuffer_, &shadowBuffer_, &particleBuffer_, &beamBuffer_, &uiBuffer_}) {
    buffer->destroy();
  }
  for (VertexArray* array : {&skyArray_, &shadowArray_, &particleArray_, &beamArray_, &uiArray_}) {
    array->destroy();
  }
}

bool Renderer::buildPrograms() {
  std::string detail;
  const struct {
    ShaderProgram* program;
    const char* name;
    const char* vertex;
    const char* fragment;
  } programs[] = {
      {&skyProgram_, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
      {&shadowProgram_, "shadow", shaders::kSpriteVertex, shaders::kShadowFragment},
      {&particleProgram_, "particle", shaders::kSpriteVertex, shaders::kParticleFragment},
      {&beamProgram_, "beam", shaders::kBeamVertex, shaders::kBeamFragment},
      {&uiProgram_, "interface", shaders::kUiVertex, shaders::kUiFragment},
  };
  // Each program's compile waits on the driver: the browser's page gets its turn between them.
  for (const auto& p : programs) {
    StartupSlices::yieldIfDue();
    if (!p.program->build(p.name, p.vertex, p.fragment, detail)) return fail("renderer: " + detail);
  }
  // The position in this table is the MeshVariant value: drawBatches indexes meshPrograms_ with
  // what variantOf returns, so the order here and in the enumeration must agree.
  static const char* const kVariantDefines[kMeshVariants] = {"", "#define TEXTURED\n", "#define FROSTED\n",
                                                             "#define TEXTURED\n#define FROSTED\n"};
  for (int v = 0; v < kMeshVariants; ++v) {
    StartupSlices::yieldIfDue();
    ShaderProgram& m = meshPrograms_[v];
    // The defines go ahead of the shared source, so that the preprocessor has them in force for
    // all the text that follows, in both stages.
    const std::string common = std::string(kVariantDefines[v]) + shaders::kMeshCommon;
    const std::string vertex = common + shaders::kMeshVertex;
    const std::string fragment = common + shaders::kMeshFragment;
    if (!m.build("mesh", vertex.c_str(), fragment.c_str(), detail)) return fail("renderer: " + detail);
    // Filled by position, so the order must follow the fields of MeshUniforms. A variant may not
    // use each uniform; GL reports location -1 for those and ignores values set on it.
    meshUniforms_[v] = {m.uniform("uViewProjection"), m.uniform("uAlbedo"),     m.uniform("uIce"),
                        m.uniform("uLightDirection"), m.uniform("uLightColor"), m.uniform("uAmbient"),
                        m.uniform("uCameraPosition"), m.uniform("uFogColor"),   m.uniform("uFogRange")};
    // Samplers keep their units for good: albedo on 0, ice on 1.
    m.use();
    glUniform1i(meshUniforms_[v].albedo, 0);
    glUniform1i(meshUniforms_[v].ice, 1);
  }
  const ShaderProgram& s = skyProgram_;
  skyUniforms_ = {
      s.uniform("uInverseViewProjection"), s.uniform("uCameraPosition"), s.uniform("uSkyTop"), s.uniform("uSkyBottom"),
      s.uniform("uSunDirection"),          s.uniform("uSunColor"),       s.uniform("uGrid")};
  particleViewProjection_ = particleProgram_.uniform("uViewProjection");
  shadowViewProjection_ = shadowProgram_.uniform("uViewProjection");
  beamViewProjection_ = beamProgram_.uniform("uViewProjection");
  beamTime_ = beamProgram_.uniform("uTime");
  uiScreenSize_ = uiProgram_.uniform("uScreenSize");

  // Samplers keep their units for good: picture on 0, font on 1.
  uiProgram_.use();
  glUniform1i(uiProgram_.uniform("uPicture"), 0);
  glUniform1i(uiProgram_.uniform("uFont"), 1);
  glUseProgram(0);
  return true;
}

void Renderer::buildGeometry() {
  instanceBuffer_.create(GpuBuffer::Kind::Vertices);
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const auto primitive = static_cast<Primitive>(i);
    // Round shapes get a mesh for each detail level, the others only level 0. drawBatches indexes
    // by batch.detail, so a batch of a shape that is not round must ask for level 0.
    const int details = PrimitiveMesh::isRound(primitive) ? PrimitiveMesh::kDetailLevels : 1;
    for (int detail = 0; detail < details; ++detail) meshes_[i][detail].upload(PrimitiveMesh::build(primitive, detail));
  }
  // Each entry gives shader location, component count, type and offset. Shadows and particles
  // share this layout, as addSprite builds the vertices of both; a change to SpriteVertex has to
  // be matched here and in the sprite vertex shader.
  const VertexAttribute sprite[] = {{0, 3, Type::Float, offsetof(SpriteVertex, position)},
                                    {1, 2, Type::Float, offsetof(SpriteVertex, local)},
                                    {2, 4, Type::Float, offsetof(SpriteVertex, color)}};
  shadowBuffer_.create(GpuBuffer::Kind::Vertices);
  shadowArray_.create();
  shadowArray_.attach(shadowBuffer_, sizeof(SpriteVertex), sprite, 3, false);
  particleBuffer_.create(GpuBuffer::Kind::Vertices);
  particleArray_.create();
  particleArray_.attach(particleBuffer_, sizeof(SpriteVertex), sprite, 3, false);

  beamBuffer_.create(GpuBuffer::Kind::Vertices);
  beamArray_.create();
  const VertexAttribute beam[] = {{0, 3, Type::Float, offsetof(BeamVertex, position)},
                                  {1, 4, Type::Float, offsetof(BeamVertex, coord)},
                                  {2, 4, Type::Float, offsetof(BeamVertex, color)}};
  beamArray_.attach(beamBuffer_, sizeof(BeamVertex), beam, 3, false);

  uiBuffer_.create(GpuBuffer::Kind::Vertices);
  uiArray_.create();
  // The colour travels as four bytes that GL scales to 0..1, a quarter of the size of four floats;
  // the other attributes are plain floats.
  const VertexAttribute ui[] = {{0, 2, Type::Float, offsetof(UiVertex, position)},
                                {1, 2, Type::Float, offsetof(UiVertex, uv)},
                                {2, 4, Type::UnsignedByteNormalized, offsetof(UiVertex, color)},
                                {3, 2, Type::Float, offsetof(UiVertex, local)},
                                {4, 2, Type::Float, offsetof(UiVertex, halfSize)},
                                {5, 4, Type::Float, offsetof(UiVertex, cornerRadius)}};
  uiArray_.attach(uiBuffer_, sizeof(UiVertex), ui, 6, false);

  // Core profiles draw nothing without a vertex array, even when the shader reads no input.
  skyArray_.create();
  // With no vertex array bound, later buffer set-up cannot change the last one by accident.
  glBindVertexArray(0);
}

bool Renderer::buildTextures() {
  // A texture takes a phone a good part of a frame: painted a band of rows at a time, the
  // start-up's slices can give the page its turn between bands.
  constexpr int kRowsPerBand = 16;
  // The index is the TextureKind value. TextureKind::None gets a texture as well, which
  // drawInterface binds for quads without a picture.
  for (int i = 0; i < kTextureKindCount; ++i) {
    const auto kind = static_cast<TextureKind>(i);
    PixelImage image = TextureGenerator::blank(kind);
    for (int row = 0; row < image.height; row += kRowsPerBand) {
      StartupSlices::yieldIfDue();
      TextureGenerator::paintRows(kind, image, row, kRowsPerBand);
    }
    // Procedural textures are soft, so the nearest mipmap hides its steps; on the ground,
    // which fills half the screen, that saves a good part of the texturing.
    if (!textures_[i].create(image, true, Texture2D::Filter::MipmapNearest)) {
      return fail("renderer: cannot create the procedural textures");
    }
  }
  if (!fontTexture_.create(font_.image(), false, Texture2D::Filter::MipmapLinear)) {
    return fail("renderer: cannot create the font atlas");
  }
  return true;
}

// Gives the combined matrix, the eye position, the camera's axes in world space and the scale from
// size to pixels. The height divides the width, so it must not be zero; prepare checks that
// beforehand.
Renderer::View Renderer::makeView(const Camera& camera, int width, int height) const {
  // A zero rotation (an unset camera) would turn every matrix into NaN and draw nothing.
  const float length = glm::length(camera.rotation);
  const glm::quat rotation = length > 1e-6f ? camera.rotation / length : glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(rotation);
  // The scene looks along +Z with +X on the right; GL's eye space looks along -Z.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
  // Keeps the near plane above zero and the far plane beyond it, since the projection divides by
  // their difference. A camera with both at 0 gets 0.0001 and 0.0002.
  const float nearPlane = std::max(camera.nearPlane, 1e-4f);
  const float farPlane = std::max(camera.farPlane, nearPlane * 2.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const glm::vec3 forward = rotation * glm::vec3{0, 0, 1};
  const glm::vec3 right = rotation * glm::vec3{1, 0, 0};
  const glm::vec3 up = rotation * glm::vec3{0, 1, 0};
  if (camera.orthographicHeight > 0.0f) {
    // orthographicHeight is the full height of the visible area in world units: 10 on a 1600 by
    // 800 target gives half extents of 5 and 10.
    const float halfHeight = 0.5f * camera.orthographicHeight;
    const float halfWidth = halfHeight * aspect;
    const glm::mat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    // Every pixel looks the same way: the light's highlights and the ice's glints are worked
    // out from an eye that far back, so that a flat surface shines alike all over rather
    // than round the one point under the camera. Without perspective the size on the
    // screen does not shrink with distance: round things are drawn at their finest.
    constexpr float kFarEye = 1.0e5f;
    return {projection * view, camera.position - forward * kFarEye, forward, right, up, 0.0f};
  }
  // At 0 degrees the tangent below would be 0 and at 180 it would blow up, so the angle is held
  // between 1 and 179.
  const float fov = glm::radians(std::clamp(camera.verticalFovDegrees, 1.0f, 179.0f));
  const glm::mat4 projection = glm::perspective(fov, aspect, nearPlane, farPlane);
  // The last value is how many pixels one unit covers at distance 1. With 90 degrees and 1080 rows
  // it is 1080 / (2 * 1) = 540, so a unit at distance 10 covers about 54 pixels.
  return {projection * view,
          camera.position,
          forward,
          right,
          up,
          static_cast<float>(height) / (2.0f * std::tan(0.5f * fov))};
}

// Both halves must get the same frame: submit reads the sky, the light, the beam time and the mesh
// count from it again.
void Renderer::draw(const RenderFrame& frame, int framebufferWidth, int framebufferHeight) {
  prepare(frame, framebufferWidth, framebufferHeight);
  submit(frame);
}

void Renderer::prepare(const RenderFrame& frame, int framebufferWidth, int framebufferHeight) {
  const Clock::time_point start = Clock::now();
  const double cpuStart = threadCpuSeconds();
  // The overlay takes the previous frame's figures, so this has to come before stats_ is cleared.
  overlay_.update(std::chrono::duration<double>(start.time_since_epoch()).count(), stats_);
  stats_ = RenderStats{};
  stats_.sceneObjects = frame.sceneObjects;
  // Cleared ahead of the early returns, so that a submit after a failed prepare does nothing
  // instead of drawing stale lists.
  prepared_ = false;
  // A window can have no area, for example while minimised; makeView would then divide by a zero
  // height.
  if (!ready_ || framebufferWidth <= 0 || framebufferHeight <= 0) return;
  std::string detail;
  if (!target_.ensure(framebufferWidth, framebufferHeight, samples_, detail)) {
    // Some drivers refuse multisampled targets at some sizes; a plain one still works.
    if (samples_ == 0 || !target_.ensure(framebufferWidth, framebufferHeight, 0, detail)) {
      // Logged only while error_ is empty, so a failure that repeats each frame does not flood the
      // log.
      if (error_.empty() && log_ != nullptr) log_->error("renderer: " + detail);
      error_ = "renderer: " + detail;
      return;
    }
    // Remembered, so later frames ask for the plain target at once instead of failing first each
    // time.
    samples_ = 0;
  }
  width_ = framebufferWidth;
  height_ = framebufferHeight;
  view_ = makeView(frame.camera, framebufferWidth, framebufferHeight);
  MeshView meshView = MeshView::of(view_.viewProjection, view_.position, view_.forward, view_.pixelsPerUnit);
  // A fog range counts only if it ends beyond its start; setMeshUniforms makes the same
  // distinction.
  if (frame.sky.fogEnd > frame.sky.fogStart) meshView.fogEnd = frame.sky.fogEnd;
  queue_.build(frame.meshes, meshView);
  // Must follow queue_.build, since part of the shadows comes from the queue. It and the calls
  // after it also add to stats_.
  prepareShadows(frame);
  prepareParticles(frame, view_);
  prepareBeams(frame, view_);
  prepareInterface(frame, framebufferHeight);
  prepared_ = true;
  stats_.prepareMilliseconds = 1000.0 * (threadCpuSeconds() - cpuStart);
  // These start with the share spent here and submit adds its own, so time the caller spends
  // between the two is not counted.
  stats_.cpuMilliseconds = stats_.prepareMilliseconds;
  stats_.wallMilliseconds = 1000.0 * secondsSince(start);
}

void Renderer::submit(const RenderFrame& frame) {
  if (!prepared_) return;
  // One prepare allows one submit; a second call in a row returns above.
  prepared_ = false;
  const Clock::time_point start = Clock::now();
  const double cpuStart = threadCpuSeconds();
  target_.bindForDrawing();
  const Sky& sky = frame.sky;
  // glClear leaves depth untouched while depth writes are off, and drawInterface turns them off at
  // the end of a frame.
  glDepthMask(GL_TRUE);
  // Clearing to the colour below the horizon leaves the sky pass only the part above it.
  glClearColor(sky.bottom.r, sky.bottom.g, sky.bottom.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawMeshes(frame, view_);
  drawParticles(view_);
  drawBeams(frame, view_);
  drawInterface(width_, height_);
  target_.present();
  glBindVertexArray(0);
  // The rest of the frame goes to the rasteriser now rather than at the swap, so that a
  // caller who presents the frame later has it drawn meanwhile.
  glFlush();
  stats_.cpuMilliseconds += 1000.0 * (threadCpuSeconds() - cpuStart);
  stats_.wallMilliseconds += 1000.0 * secondsSince(start);
}

// Uniforms belong to a program, so each variant needs its own copy every frame, even though
// drawBatches may not use them all. A light without direction is taken to shine straight down,
// which avoids normalising a zero vector.
void Renderer::setMeshUniforms(const RenderFrame& frame, const View& view) {
  const DirectionalLight& light = frame.light;
  const glm::vec3 lightDirection =
      glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3{0, -1, 0};
  const Sky& sky = frame.sky;
  const float fogSpan = sky.fogEnd - sky.fogStart;
  for (int v = 0; v < kMeshVariants; ++v) {
    const MeshUniforms& u = meshUniforms_[v];
    meshPrograms_[v].use();
    setMat4(u.viewProjection, view.viewProjection);
    setVec3(u.lightDirection, lightDirection);
    setVec3(u.lightColor, light.color);
    setVec3(u.ambient, light.ambient);
    setVec3(u.cameraPosition, view.position);
    setVec3(u.fogColor, sky.bottom);
    // Passes the start and the reciprocal of the span: fog from 20 to 60 gives 20 and 1/40 =
    // 0.025. A span of zero or less sends 0 rather than dividing by it.
    glUniform2f(u.fogRange, sky.fogStart, fogSpan > 0.0f ? 1.0f / fogSpan : 0.0f);
  }
}

void Renderer::drawMeshes(const RenderFrame& frame, const View& view) {
  const std::vector<MeshInstance>& instances = queue_.instances();
  stats_.meshItems = static_cast<int>(frame.meshes.size());
  stats_.opaqueBatches = static_cast<int>(queue_.opaqueBatches().size());
  stats_.transparentItems = queue_.transparentCount();
  stats_.culledItems = queue_.culledCount();
  // One upload holds the instances of opaque and transparent batches alike; each batch finds its
  // own through firstInstance.
  instanceBuffer_.uploadStream(instances.data(), instances.size() * sizeof(MeshInstance));
  setMeshUniforms(frame, view);
  // Bound anew each frame because drawInterface puts the font atlas on the same unit.
  textures_[static_cast<int>(TextureKind::Ice)].bind(1);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Mirroring +Z into GL's -Z turns the outward faces clockwise on screen.
  glFrontFace(GL_CW);
  drawBatches(queue_.opaqueBatches());
  // The opaque part goes to the GPU (or the software rasteriser's threads) now, to be worked
  // on while the rest of the frame is prepared.
  glFlush();

  // Drawn after the opaque meshes so that the depth test rejects sky pixels they already cover.
  // Shadows and see-through surfaces come later because they blend with what is behind them.
  drawSky(frame, view);
  drawShadows(view);

  if (!queue_.transparentBatches().empty()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // See-through surfaces are tested against the opaque depth but do not write their own, or a
    // near one would hide those drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors: 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the
    // colour factors would give 0.25 + 0.5 = 0.75 and leave the target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    textures_[static_cast<int>(TextureKind::Ice)].bind(1);
    drawBatches(queue_.transparentBatches());
  }
  // The particle, beam and interface passes do not set culling themselves and rely on it being
  // off.
  glDisable(GL_CULL_FACE);
}

// Ice already carries its own pattern; the frozen look is laid over other surfaces only.
Renderer::MeshVariant Renderer::variantOf(const MeshBatch& batch) {
  const bool textured = batch.texture != TextureKind::None;
  if (batch.frosted && batch.texture != TextureKind::Ice) return textured ? kFrostedTextured : kFrosted;
  return textured ? kTextured : kPlain;
}

void Renderer::drawBatches(const std::vector<MeshBatch>& batches) {
  // No variant has the value -1, so the first batch always selects its program; after that the
  // program changes only when the variant does.
  int current = -1;
  for (const MeshBatch& batch : batches) {
    const MeshVariant variant = variantOf(batch);
    if (variant != current) {
      meshPrograms_[variant].use();
      current = variant;
    }
    if (batch.texture != TextureKind::None) textures_[static_cast<int>(batch.texture)].bind(0);
    const GpuMesh& mesh = meshes_[static_cast<int>(batch.mesh)][batch.detail];
    // OpenGL 3.3 and ES 3.0 have no draw call with a base instance, so the batch's first instance
    // is given as a byte offset into the shared buffer.
    mesh.drawInstanced(instanceBuffer_, static_cast<std::size_t>(batch.firstInstance) * sizeof(MeshInstance),
                       batch.instanceCount);
    ++stats_.drawCalls;
    stats_.triangles += mesh.triangleCount() * batch.instanceCount;
  }
}

void Renderer::drawSky(const RenderFrame& frame, const View& view) {
  const Sky& sky = frame.sky;
  // The light's direction points away from the sun, hence the minus. The fallback, straight up,
  // matches the downward light that setMeshUniforms falls back to.
  const glm::vec3 toSun =
      glm::length(frame.light.direction) > 1e-6f ? -glm::normalize(frame.light.direction) : glm::vec3{0, 1, 0};
  skyProgram_.use();
  setMat4(skyUniforms_.inverseViewProjection, glm::inverse(view.viewProjection));
  setVec3(skyUniforms_.cameraPosition, view.position);
  setVec3(skyUniforms_.top, sky.top);
  setVec3(skyUniforms_.bottom, sky.bottom);
  setVec3(skyUniforms_.sunDirection, toSun);
  setVec3(skyUniforms_.sunColor, frame.light.color);
  glEnable(GL_DEPTH_TEST);
  // Lets through fragments at exactly the cleared depth, which GL_LESS would reject. Depth writes
  // stay off so the sky cannot get in the way of later passes.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUniform2f(skyUniforms_.grid, static_cast<float>(shaders::kSkyColumns), static_cast<float>(shaders::kSkyRows));
  skyArray_.bind();
  // There is no vertex buffer to read: the count alone drives the shader, with two triangles, or
  // six vertices, per grid cell. A grid of 8 by 4 would be 192 vertices and 64 triangles.
  glDrawArrays(GL_TRIANGLES, 0, shaders::kSkyColumns * shaders::kSkyRows * 6);
  ++stats_.drawCalls;
  stats_.triangles += shaders::kSkyColumns * shaders::kSkyRows * 2;
}

// right and up are half extents, so the quad spans twice their length. The second attribute runs
// from -1 to 1 across it, with 0 at the centre. The corners make two triangles, a-b-c and a-c-d,
// for drawing without an index buffer.
void Renderer::addSprite(std::vector<SpriteVertex>& out, const glm::vec3& centre, const glm::vec3& right,
                         const glm::vec3& up, const glm::vec4& color) {
  const SpriteVertex a{centre - right - up, {-1, -1}, color};
  const SpriteVertex b{centre + right - up, {1, -1}, color};
  const SpriteVertex c{centre + right + up, {1, 1}, color};
  const SpriteVertex d{centre - right + up, {-1, 1}, color};
  out.insert(out.end(), {a, b, c, a, c, d});
}

void Renderer::addShadow(const ShadowItem& shadow) {
  // Written as a negated comparison so that a NaN opacity is dropped along with zero and negative
  // ones.
  if (!(shadow.opacity > 0.0f)) return;
  const glm::vec3 centre = shadow.centre + glm::vec3{0.0f, kShadowLift, 0.0f};
  // The axes are two-dimensional vectors in the ground plane: their x goes to world X and their y
  // to world Z, so the quad always lies flat.
  addSprite(shadowVertices_, centre, {shadow.axisA.x, 0.0f, shadow.axisA.y}, {shadow.axisB.x, 0.0f, shadow.axisB.y},
            {0.0f, 0.0f, 0.0f, std::min(shadow.opacity, 1.0f)});
  ++stats_.blobShadows;
}

// Shadows derived from meshes and those given in the frame go into one list, so drawShadows needs
// a single draw call.
void Renderer::prepareShadows(const RenderFrame& frame) {
  shadowVertices_.clear();
  for (const ShadowItem& shadow : queue_.shadows()) addShadow(shadow);
  for (const ShadowItem& shadow : frame.shadows) addShadow(shadow);
}

void Renderer::drawShadows(const View& view) {
  if (shadowVertices_.empty()) return;
  shadowBuffer_.uploadStream(shadowVertices_.data(), shadowVertices_.size() * sizeof(SpriteVertex));
  shadowProgram_.use();
  setMat4(shadowViewProjection_, view.viewProjection);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Black at alpha 0.4 leaves the ground 60 percent of its colour. The last two factors keep the
  // alpha already in the target.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the shadow's depth towards the viewer, so that it wins against the surface just under
  // it, also at grazing angles. It is switched off after the draw because later passes would
  // inherit it.
  glPolygonOffset(-1.0f, -4.0f);
  shadowArray_.bind();
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertices_.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(shadowVertices_.size()) / 3;
}

void Renderer::prepareParticles(const RenderFrame& frame, const View& view) {
  // Counts the particles handed in, including those skipped below as invisible.
  stats_.particles = static_cast<int>(frame.particles.size());
  particleOrder_.clear();
  particleVertices_.clear();
  for (int i = 0; i < static_cast<int>(frame.particles.size()); ++i) {
    const ParticleItem& p = frame.particles[static_cast<size_t>(i)];
    if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
    // Depth is measured along the viewing direction, not as distance from the eye. Only the index
    // is sorted, so the particles themselves stay where they are.
    particleOrder_.push_back({glm::dot(p.position - view.position, view.forward), i});
  }
  // Far ones first, so that nearer puffs blend over them.
  std::sort(particleOrder_.begin(), particleOrder_.end(), [](const ParticleOrder& a, const ParticleOrder& b) {
    // std::sort does not keep the order of equal elements; the index settles ties, so that puffs
    // at the same depth cannot swap places.
    return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
  });
  for (const ParticleOrder& order : particleOrder_) {
    const ParticleItem& p = frame.particles[static_cast<size_t>(order.index)];
    // size is the full width. Using the camera's own axes turns the quad to face the viewer.
    const float half = 0.5f * p.size;
    addSprite(particleVertices_, p.position, view.right * half, view.up * half, p.color);
  }
}

void Renderer::drawParticles(const View& view) {
  if (particleVertices_.empty()) return;
  particleBuffer_.uploadStream(particleVertices_.data(), particleVertices_.size() * sizeof(SpriteVertex));
  particleProgram_.use();
  setMat4(particleViewProjection_, view.viewProjection);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  particleArray_.bind();
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(particleVertices_.size()) / 3;
}

void Renderer::prepareBeams(const RenderFrame& frame, const View& view) {
  beamVertices_.clear();
  for (int i = 0; i < static_cast<int>(frame.beams.size()); ++i) {
    const BeamItem& beam = frame.beams[static_cast<size_t>(i)];
    const float intensity = std::clamp(beam.intensity, 0.0f, 1.0f);
    // A direction close to zero is skipped as well, because normalising it would give NaN
    // vertices.
    if (intensity <= 0.0f || beam.length <= 0.0f || beam.width <= 0.0f || glm::length(beam.direction) < 1e-6f) {
      continue;
    }
    const glm::vec3 along = glm::normalize(beam.direction);
    const glm::vec3 end = beam.start + along * beam.length;
    // A ribbon turned about its own axis to face the camera.
    glm::vec3 side = glm::cross(along, view.position - 0.5f * (beam.start + end));
    // When the eye lies on the beam's own line the cross product vanishes and any side would do;
    // the camera's right is taken.
    side = glm::length(side) > 1e-5f ? glm::normalize(side) : view.right;
    // The ribbon is wider than the beam so that its glow has room to fade out.
    const float half = 1.5f * beam.width * intensity;
    // Intensity also dims the beam through alpha: at 0.5, with the flicker, alpha lies between
    // 0.35 and 0.5.
    const glm::vec4 color{beam.color, flicker(frame.time, i) * intensity};
    // The coordinate's x runs from -1 to 1 across the ribbon, y from 0 to 1 along it and z gives
    // the distance from the start in world units. The last component is 0 for the ribbon and 1 for
    // the flare, which lets one shader and one draw call serve both.
    const BeamVertex a{beam.start - side * half, {-1, 0, 0, 0}, color};
    const BeamVertex b{beam.start + side * half, {1, 0, 0, 0}, color};
    const BeamVertex c{end + side * half, {1, 1, beam.length, 0}, color};
    const BeamVertex d{end - side * half, {-1, 1, beam.length, 0}, color};
    beamVertices_.insert(beamVertices_.end(), {a, b, c, a, c, d});
    // The glow where the beam leaves the fire point.
    const float flare = half * 1.6f;
    const glm::vec3 r = view.right * flare;
    const glm::vec3 u = view.up * flare;
    // For the flare x and y are both corner coordinates from -1 to 1. The quad faces the camera
    // and grows with the ribbon: a half width of 0.3 gives 0.48 here.
    const BeamVertex f0{beam.start - r - u, {-1, -1, 0, 1}, color};
    const BeamVertex f1{beam.start + r - u, {1, -1, 0, 1}, color};
    const BeamVertex f2{beam.start + r + u, {1, 1, 0, 1}, color};
    const BeamVertex f3{beam.start - r + u, {-1, 1, 0, 1}, color};
    beamVertices_.insert(beamVertices_.end(), {f0, f1, f2, f0, f2, f3});
    ++stats_.beams;
  }
}

void Renderer::drawBeams(const RenderFrame& frame, const View& view) {
  if (beamVertices_.empty()) return;
  beamBuffer_.uploadStream(beamVertices_.data(), beamVertices_.size() * sizeof(BeamVertex));
  beamProgram_.use();
  setMat4(beamViewProjection_, view.viewProjection);
  glUniform1f(beamTime_, frame.time);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Source colour is added in full while alpha only says how much of the background is held back,
  // so a beam can brighten what lies behind it. The target's alpha is kept.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  beamArray_.bind();
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(beamVertices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(beamVertices_.size()) / 3;
}

// Only the pointer is kept, so the catalogue must stay alive until it is replaced here. Forgetting
// the generation forces a fresh upload even if the new catalogue happens to have the same number.
void Renderer::setPictures(const PictureCatalog* pictures) {
  pictures_ = pictures;
  uploadedGeneration_.reset();
}

void Renderer::uploadPictures() {
  // Cheap to call repeatedly: it returns at once while the catalogue's generation is the one last
  // uploaded. Pictures not copied this way are copied by prepareInterface, within the frame.
  if (!ready_ || pictures_ == nullptr || uploadedGeneration_ == pictures_->generation()) return;
  pictures_->forEachPicture(
      [this](const std::string& name, const Picture& picture) { pictureTextures_.textureFor(name, picture); });
  uploadedGeneration_ = pictures_->generation();
}

unsigned Renderer::pictureTexture(const std::string& name) {
  // A quad without a picture name is not a missing picture and does not count as one. Zero tells
  // drawInterface to use its plain texture.
  if (name.empty()) return 0;
  // The catalogue has already said, once, which names it has no picture for; such a quad
  // still shows, in its plain colour.
  const Picture* picture = pictures_ != nullptr ? pictures_->findLoaded(name) : nullptr;
  const unsigned texture = picture != nullptr ? pictureTextures_.textureFor(name, *picture) : 0;
  if (texture == 0) ++stats_.missingPictures;
  return texture;
}

// With 1200 rows the text is 20 high and the margin 12; 720 rows would give 12, which is raised to
// 14. For text 40 tall at 1200 rows the panel runs from 1124 to 1188 and the text from 1136 to
// 1176, one margin inside.
void Renderer::addOverlay(int height) {
  const float size = std::max(14.0f, static_cast<float>(height) / 60.0f);
  const float margin = size * 0.6f;
  const glm::vec2 extent = layout_.measure(font_, overlay_.text(), size, 0.0f);
  overlayPanel_.rect = {margin, static_cast<float>(height) - margin - extent.y - 2.0f * margin,
                        extent.x + 2.0f * margin, extent.y + 2.0f * margin};
  overlayPanel_.cornerRadius = margin;
  overlayText_.text.assign(overlay_.text());
  overlayText_.fontSize = size;
  overlayText_.rect = {2.0f * margin, static_cast<float>(height) - 2.0f * margin - extent.y, extent.x + margin,
                       extent.y};
  interface_.addQuad(overlayPanel_, 0);
  interface_.addText(overlayText_, font_, layout_);
}

void Renderer::prepareInterface(const RenderFrame& frame, int height) {
  // The counter runs on from frame to frame, so this frame's uploads are the difference taken at
  // the end.
  const int uploadsBefore = pictureTextures_.uploads();
  interface_.begin();
  for (const UiItem& item : frame.ui) {
    if (item.kind == UiItemKind::Quad) {
      interface_.addQuad(item.quad, pictureTexture(item.quad.picture));
    } else {
      interface_.addText(item.text, font_, layout_);
    }
  }
  stats_.uiItems = static_cast<int>(frame.ui.size());
  // Added after the frame's own items and before the glyphs are counted: glyphs includes the
  // overlay's text, while uiItems does not include the overlay.
  if (overlayVisible_) addOverlay(height);
  stats_.glyphs = interface_.glyphCount();
  stats_.pictureUploads = pictureTextures_.uploads() - uploadsBefore;
}

void Renderer::drawInterface(int width, int height) {
  const std::vector<UiVertex>& vertices = interface_.vertices();
  if (vertices.empty()) return;
  uiBuffer_.uploadStream(vertices.data(), vertices.size() * sizeof(UiVertex));
  uiProgram_.use();
  glUniform2f(uiScreenSize_, static_cast<float>(width), static_cast<float>(height));
  // The interface ignores scene depth, so what covers what depends only on the order of the draws.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  fontTexture_.bind(1);
  // Binding the font touched unit 1; the loop below calls glBindTexture directly and needs unit 0
  // active, where uPicture reads.
  glActiveTexture(GL_TEXTURE0);
  uiArray_.bind();
  const unsigned white = textures_[static_cast<int>(TextureKind::None)].id();
  for (const UiDraw& draw : interface_.draws()) {
    glBindTexture(GL_TEXTURE_2D, draw.texture != 0 ? draw.texture : white);
    glDrawArrays(GL_TRIANGLES, draw.firstVertex, draw.vertexCount);
    ++stats_.drawCalls;
  }
  stats_.triangles += static_cast<int>(vertices.size()) / 3;
}

bool Renderer::saveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  // The target's width is 0 right after init, because warmUp destroys its target, so a screenshot
  // before the first real frame is refused. The call belongs between draw and the buffer swap.
  if (!ready_ || target_.width() == 0 || !target_.readPixels(rgba)) {
    error_ = path + ": nothing has been drawn yet to take a screenshot of";
    return false;
  }
  const int width = target_.width();
  const int height = target_.height();
  std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // Alpha is dropped, since the blending passes leave values there that would make the saved
  // picture partly transparent in a viewer.
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  // The picture library's own file writing never learns that a write failed (a full disk,
  // /dev/full); encode in memory and write it through a handle that does.
  std::string png;
  // The encoder may deliver its output in several pieces, so each one is appended.
  const auto collect = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(collect, &png, width, height, 3, rgb.data(), width * 3) == 0) {
    error_ = path + ": cannot encode the screenshot";
    return false;
  }
  std::string why;
  FileHandle file = Files::open(path, FileMode::Write, &why, RegularFile::Kinds::AlsoStreams);
  // Closing is checked too, as buffered data may fail to reach the disk only then. why holds the
  // reason if opening failed; otherwise the file's own error is reported.
  if (!file || !file.write(png) || !file.close()) {
    error_ = path + ": cannot write the screenshot (" + (why.empty() ? file.error() : why) + ")";
    return false;
  }
  return true;
}

// If the atlas cannot be built for these characters, the reason is logged and it is rebuilt with
// an empty set; the call still returns true as long as the texture can be made. A texture failure
// goes through fail and shuts the whole renderer down.
bool Renderer::setFontCharacters(const std::set<std::uint32_t>& characters, int preferredFace) {
  std::string detail;
  if (!font_.rebuild(characters, preferredFace, detail)) {
    if (log_) log_->error("renderer: font atlas: " + detail);
    font_.rebuild({}, -1, detail);
  }
  // The atlas image has changed, so the old texture no longer matches the glyph positions and is
  // replaced.
  fontTexture_.destroy();
  if (!fontTexture_.create(font_.image(), false, Texture2D::Filter::MipmapLinear)) {
    return fail("renderer: cannot create the font atlas");
  }
  return true;
}

// Uses the same font and layout objects as prepareInterface, so callers can size boxes for the
// text that will be drawn. Before a font is loaded the answer is zero.
glm::vec2 Renderer::measureText(std::string_view text, float fontSize, float wrapWidth) {
  if (!font_.loaded()) return {0.0f, 0.0f};
  return layout_.measure(font_, text, fontSize, wrapWidth);
}

}  // namespace fb
