#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TextLayout.h"

namespace fb {

struct UiVertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec2 uv;
  std::uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
  glm::vec2 local;      // from the centre of the element's rectangle, pixels
  glm::vec2 halfSize;   // of that rectangle
  float cornerRadius;
  // The edge width of a glyph for text, 0 for a picture, below 0 for plain colour.
  float textSoftness;
  // Text: where the glyph's outline lies in the distance field; lower is bolder.
  float textEdge;
  // Text: how strongly a soft dark halo sets light letters off whatever lies behind them.
  float textHalo;
};

// A run of triangles that share one picture.
struct UiDraw {
  unsigned texture;
  int firstVertex;
  int vertexCount;
};

// Turns the interface list into triangles. Text samples the font atlas, which stays bound
// beside the picture, and plain quads sample nothing, so neither splits a run: only a
// change of picture does.
class UiBatchBuilder {
 public:
  static constexpr int kMaxFanPoints = 8;
  // The glyph outline in the font's distance field, and how far bold text moves it out,
  // in atlas pixels.
  static constexpr float kOutlineEdge = 0.5f;
  static constexpr float kBoldWidening = 1.3f;
  // How far out an outline may push the glyph edge in the distance field: the field fades
  // to nothing just beyond.
  static constexpr float kOutlineFloor = 0.12f;
  // Letters at least this light (by luminance) get the halo.
  static constexpr float kHaloFromLuminance = 0.55f;
  static constexpr float kHaloOpacity = 0.5f;
  // The halo of a text in this colour.
  static float haloFor(const glm::vec4& color);

  void begin();
  // `picture` 0 draws the quad in its plain colour.
  void addQuad(const UiQuad& quad, unsigned picture);
  void addText(const UiText& text, const FontAtlas& font, TextLayout& layout);
  // A plain plate under the laid-out glyphs (high-contrast labels).
  void addPlate(const glm::vec4& color, float fontSize);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiDraw>& draws() const { return draws_; }
  int glyphCount() const { return glyphCount_; }

  // The filled part of a quad as a fan (first point shared by every triangle) in
  // coordinates of its rectangle, 0..1 on both axes. Returns the point count; below 3
  // nothing is filled.
  static int fillFan(const UiQuad& quad, glm::vec2 (&points)[kMaxFanPoints]);
  static std::uint32_t packColor(const glm::vec4& color);

 private:
  // The quad's own frame: where its lower-left corner is and its two sides on the screen.
  struct QuadFrame {
    glm::vec2 origin;
    glm::vec2 alongX;
    glm::vec2 alongY;
    glm::vec2 size;
  };
  static bool frameOf(const UiQuad& quad, QuadFrame& frame);
  static bool sliced(const UiQuad& quad);
  void addSliced(const UiQuad& quad, const QuadFrame& frame);
  void useTexture(unsigned texture);
  // The laid-out glyphs as quads in one colour and style.
  void addGlyphs(std::uint32_t color, float softness, float edge, float halo);
  void joinAnyRun();

  std::vector<UiVertex> vertices_;
  std::vector<UiDraw> draws_;
  std::vector<GlyphQuad> glyphs_;
  int glyphCount_ = 0;
};

}  // namespace fb
