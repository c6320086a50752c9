#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/GpuBuffer.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MeshQueue.h"
#include "platform/render/PictureTextures.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/StatsOverlay.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture2D.h"
#include "platform/render/UiBatchBuilder.h"
#include "platform/render/VertexArray.h"

namespace fb {

class Log;
class PictureCatalog;

struct RendererDef {
  std::string fontPath;  // DejaVuSans.ttf, copied beside the game's data by the build
  // Faces for the scripts the main font lacks, in the order a language's preferred face is
  // counted in (the cut Japanese and Chinese faces); a missing one is logged and left out.
  std::vector<std::string> fallbackFontPaths;
  // Multisampling of the frame; 0 draws without it, and it is lowered to what the GPU
  // offers. Automatic means 4 on a graphics card and none on a software rasteriser, where
  // it would cost more than half the frame rate.
  static constexpr int kAutomaticSamples = -1;
  int samples = kAutomaticSamples;
  // The pixel size the font's atlas is made at (see FontAtlas).
  float fontBaseSize = FontAtlas::kDefaultBaseSize;
};

// Draws a RenderFrame with OpenGL 3.3 core (and nothing that WebGL 2 lacks). Needs the
// window's context to be current from init to destruction: destroy it before the window.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and builds the meshes, textures and font atlas. On failure
  // returns false and lastError() says what is missing.
  bool init(const RendererDef& def);
  void shutdown();
  bool ready() const { return ready_; }
  // The multisampling in use.
  int samples() const { return samples_; }

  // Draws the frame and puts it in the window's back buffer; the caller swaps.
  void draw(const RenderFrame& frame, int framebufferWidth, int framebufferHeight);
  // draw() in its two halves, so that a caller can present the previous frame in between
  // and have it finish drawing while this one is worked out: first the processor's part
  // (culling, sorting, batching, laying out), which touches no GL; then the GL calls, which
  // need the same frame, unchanged.
  void prepare(const RenderFrame& frame, int framebufferWidth, int framebufferHeight);
  void submit(const RenderFrame& frame);
  // Writes what the last draw produced as a PNG. Call it after draw and before the swap,
  // while the frame is still in the back buffer.
  bool saveScreenshot(const std::string& path);

  const RenderStats& stats() const { return stats_; }
  void setStatsOverlayVisible(bool visible) { overlayVisible_ = visible; }
  bool statsOverlayVisible() const { return overlayVisible_; }

  // Where interface quads find their pictures by name (the interface's catalogue, which
  // outlives the renderer or is unset first). Without one, quads draw in plain colour.
  void setPictures(const PictureCatalog* pictures);
  // Makes the GPU copy of every picture the catalogue holds that has none yet or an old
  // one. Call it between frames, at start and after each frame (the check is one number
  // while nothing changed), so that the copies of a scene's pictures are made in the frame
  // that loaded it: a first upload can hold a frame up by tens of milliseconds.
  void uploadPictures();
  // Where run-time faults (a refused render target) are reported, once.
  void setLog(Log* log) { log_ = log; }

  // Packs the font atlas again for these characters (the language's) and sends it to the
  // GPU; preferredFace picks the fallback face for characters several faces have. Returns
  // false, keeping the atlas it had, when the characters do not fit.
  bool setFontCharacters(const std::set<std::uint32_t>& characters, int preferredFace);
  // Makes glyphs of these characters ahead of a switch, for at most budgetSeconds; true
  // once all are made (FontAtlas::prepare).
  bool prepareFontCharacters(const std::set<std::uint32_t>& characters, int preferredFace, double budgetSeconds) {
    return font_.prepare(characters, preferredFace, budgetSeconds);
  }
  const FontAtlas& font() const { return font_; }
  // The fallback faces that could not be read at init, comma-separated; empty when all were.
  const std::string& missingFonts() const { return missingFonts_; }

  // Size text would take, in pixels; wrapWidth <= 0 never wraps.
  glm::vec2 measureText(std::string_view text, float fontSize, float wrapWidth = 0.0f);

  const std::string& lastError() const { return error_; }

 private:
  struct MeshUniforms {
    int viewProjection, albedo, ice, lightDirection, lightColor, ambient, cameraPosition, fogColor, fogRange;
  };
  // The mesh shader's variants: with or without a texture, with or without the frozen look
  // laid over it.
  enum MeshVariant { kPlain, kTextured, kFrosted, kFrostedTextured, kMeshVariants };
  static MeshVariant variantOf(const MeshBatch& batch);
  struct SkyUniforms {
    int inverseViewProjection, cameraPosition, top, bottom, sunDirection, sunColor, grid;
  };
  struct BeamVertex {
    glm::vec3 position;
    glm::vec4 coord;
    glm::vec4 color;
  };
  struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 local;  // -1..1 across the quad
    glm::vec4 color;
  };
  struct ParticleOrder {
    float depth;
    int index;
  };
  struct View {
    glm::mat4 viewProjection;
    glm::vec3 position, forward, right, up;
    float pixelsPerUnit;  // on the screen, of a unit one unit in front of the camera
  };

  bool fail(const std::string& message);
  bool buildPrograms();
  void buildGeometry();
  bool buildTextures();
  void warmUp();
  View makeView(const Camera& camera, int width, int height) const;

  void prepareShadows(const RenderFrame& frame);
  void addShadow(const ShadowItem& shadow);
  void prepareParticles(const RenderFrame& frame, const View& view);
  static void addSprite(std::vector<SpriteVertex>& out, const glm::vec3& centre, const glm::vec3& right,
                        const glm::vec3& up, const glm::vec4& color);
  void prepareBeams(const RenderFrame& frame, const View& view);
  void prepareInterface(const RenderFrame& frame, int height);
  void addOverlay(int height);

  void drawMeshes(const RenderFrame& frame, const View& view);
  void drawBatches(const std::vector<MeshBatch>& batches);
  void setMeshUniforms(const RenderFrame& frame, const View& view);
  void drawSky(const RenderFrame& frame, const View& view);
  void drawShadows(const View& view);
  void drawParticles(const View& view);
  void drawBeams(const RenderFrame& frame, const View& view);
  void drawInterface(int width, int height);
  unsigned pictureTexture(const std::string& name);

  bool ready_ = false;
  bool prepared_ = false;
  View view_{};
  int width_ = 0;
  int height_ = 0;
  bool overlayVisible_ = false;
  int samples_ = 0;
  std::string error_;
  std::string missingFonts_;
  RenderStats stats_;
  StatsOverlay overlay_;
  UiQuad overlayPanel_;
  UiText overlayText_;

  FontAtlas font_;
  TextLayout layout_;
  MeshQueue queue_;
  UiBatchBuilder interface_;
  const PictureCatalog* pictures_ = nullptr;
  PictureTextures pictureTextures_;
  // The catalogue's generation when every picture was last copied; unset until then.
  std::optional<std::uint32_t> uploadedGeneration_;
  Log* log_ = nullptr;
  RenderTarget target_;

  ShaderProgram meshPrograms_[kMeshVariants];
  ShaderProgram skyProgram_;
  ShaderProgram shadowProgram_;
  ShaderProgram particleProgram_;
  ShaderProgram beamProgram_;
  ShaderProgram uiProgram_;
  MeshUniforms meshUniforms_[kMeshVariants]{};
  SkyUniforms skyUniforms_{};
  int particleViewProjection_ = -1;
  int shadowViewProjection_ = -1;
  int beamViewProjection_ = -1;
  int beamTime_ = -1;
  int uiScreenSize_ = -1;

  GpuMesh meshes_[kPrimitiveCount][PrimitiveMesh::kDetailLevels];
  Texture2D textures_[kTextureKindCount];
  Texture2D fontTexture_;
  GpuBuffer instanceBuffer_;
  GpuBuffer shadowBuffer_;
  GpuBuffer particleBuffer_;
  GpuBuffer beamBuffer_;
  GpuBuffer uiBuffer_;
  VertexArray skyArray_;
  VertexArray shadowArray_;
  VertexArray particleArray_;
  VertexArray beamArray_;
  VertexArray uiArray_;

  std::vector<BeamVertex> beamVertices_;
  std::vector<SpriteVertex> shadowVertices_;
  std::vector<SpriteVertex> particleVertices_;
  std::vector<ParticleOrder> particleOrder_;
};

}  // namespace fb
