#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/PixelImage.h"

struct stbtt_fontinfo;

namespace fb {

// One glyph of the atlas. Boxes are in pixels at the atlas size, relative to the pen on the
// baseline with y up; v0 is the texture row of the box's top edge.
struct Glyph {
  float advance = 0.0f;
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  bool visible = false;
};

// A signed-distance atlas of one TrueType font, so that text stays sharp at every size
// from one texture.
class FontAtlas {
 public:
  // The size in pixels the glyphs are rasterised at; every text size scales from it. The
  // host may pick a smaller one where making the distance fields at start-up costs more.
  static constexpr float kDefaultBaseSize = 48.0f;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  bool load(const std::string& ttfPath, std::string& error, float baseSize = kDefaultBaseSize);
  bool loaded() const { return !glyphs_.empty(); }

  // Codepoints the font lacks are drawn as '?'.
  const Glyph& glyph(std::uint32_t codepoint) const;
  float kerning(std::uint32_t left, std::uint32_t right) const;

  // Vertical metrics in pixels at the atlas size; descent is negative.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // The pixel size the atlas was made at: a text of that size is drawn at scale 1.
  float baseSize() const { return baseSize_; }
  // How much the stored distance changes per atlas pixel, in 0..1 texture units.
  float distancePerPixel() const { return distancePerPixel_; }

  // One channel, rows in texture order.
  const PixelImage& image() const { return image_; }

 private:
  int findGlyph(std::uint32_t codepoint) const;
  bool pack(std::string& error);

  std::vector<unsigned char> ttf_;
  std::unique_ptr<stbtt_fontinfo> info_;
  std::vector<Glyph> glyphs_;
  std::vector<std::uint32_t> codepoints_;  // sorted, parallel to glyphs_
  int asciiGlyph_[128] = {};
  int fallbackGlyph_ = 0;
  std::vector<float> asciiKerning_;  // printable ASCII pairs, 95 x 95
  float scale_ = 1.0f;
  float baseSize_ = kDefaultBaseSize;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  float distancePerPixel_ = 0.0f;
  PixelImage image_;
};

}  // namespace fb
