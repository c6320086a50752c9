#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderFrame.h"

namespace fb {

// A glyph placed on screen: pixels with y up, and its part of the atlas (v0 at the top).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Breaks text into lines (at '\n', and at spaces or between Chinese and Japanese characters
// where a line would overflow the wrap width) and places the glyphs by the alignment. Keeps its working lists between
// calls, so laying out every frame allocates nothing once warm.
class TextLayout {
 public:
  // Appends the glyphs of `text` set in `rect` to `out`.
  void layout(const FontAtlas& font, std::string_view text, const UiRect& rect, float fontSize, TextAlignH alignH,
              TextAlignV alignV, std::vector<GlyphQuad>& out);
  // Width of the widest line and height of the block; wrapWidth <= 0 never wraps.
  glm::vec2 measure(const FontAtlas& font, std::string_view text, float fontSize, float wrapWidth);

  static std::uint32_t decodeUtf8(std::string_view text, std::size_t& index);

  // How a text goes into its box: at its size when it fits on its lines; else shrunk, down
  // to minSize, until it does; else wrapped onto more lines where the box is tall enough,
  // at the largest size from fontSize down to minSize that fits. `fits` is false when even
  // that overflows the box or cuts a word: the label needs a bigger box or a shorter text.
  struct Fit {
    float size = 0.0f;
    bool fits = true;
  };
  Fit fit(const FontAtlas& font, std::string_view text, const UiRect& rect, float fontSize, float minSize);

 private:
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };
  void breakLines(const FontAtlas& font, std::string_view text, float scale, float wrapWidth);
  float lineWidth(const FontAtlas& font, std::string_view text, std::size_t begin, std::size_t end, float scale) const;
  float blockHeight(const FontAtlas& font, float scale) const;

  std::vector<Line> lines_;
  bool cutWord_ = false;  // the last breakLines() had to cut a word wider than the line
};

}  // namespace fb
