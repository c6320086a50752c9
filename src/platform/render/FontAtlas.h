#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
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

// A signed-distance atlas, so that text stays sharp at every size from one texture. It draws
// on a main font (Latin, Cyrillic, Greek) and fallback faces for the scripts it lacks (the
// cut Japanese and Chinese faces), and holds the glyphs of a chosen set of characters: the
// current language's, packed when the language is chosen. Distance fields once made are kept,
// so a change of language only makes the glyphs it has not met before.
//
// Shaping is one glyph per codepoint, left to right: a language that needs joining or
// reordering (Arabic, Hebrew) needs a shaping step before the atlas (see docs/rendering.md).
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
  // The main font and the fallback faces, most wanted first after it; a fallback that is
  // missing is left out (its script then shows as '?') and named in `missing`.
  bool load(const std::vector<std::string>& fontPaths, std::string& error, std::string* missing = nullptr,
            float baseSize = kDefaultBaseSize);
  bool loaded() const { return !glyphs_.empty(); }
  // Packs the atlas again for the interface's own characters plus `wanted`, taking a glyph
  // from the main font first, then from `preferredFace` (an index into the fallbacks, for
  // the language's own style of shared characters), then from the others.
  bool rebuild(const std::set<std::uint32_t>& wanted, int preferredFace, std::string& error);
  // Makes the distance fields of characters not yet met, as a rebuild would take them, for
  // at most `budgetSeconds`, without touching the atlas: spread over idle frames, it leaves
  // a later change of language only the packing to do. True once every one is made.
  bool prepare(const std::set<std::uint32_t>& wanted, int preferredFace, double budgetSeconds);
  // The fallback faces that loaded, by the index a rebuild takes.
  int fallbackCount() const { return static_cast<int>(faces_.size()) - 1; }
  // True when the atlas holds a glyph for the codepoint (no '?' stands in).
  bool has(std::uint32_t codepoint) const { return findGlyph(codepoint) >= 0; }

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
  struct Face;
  struct CachedGlyph;
  int findGlyph(std::uint32_t codepoint) const;
  bool pack(const std::vector<std::uint32_t>& wanted, int preferredFace, std::string& error);
  const Face* faceFor(std::uint32_t codepoint, int preferredFace) const;
  const CachedGlyph& cached(const Face& face, std::uint32_t codepoint);

  std::vector<std::unique_ptr<Face>> faces_;    // the main font first
  std::map<std::uint64_t, CachedGlyph> cache_;  // by face and codepoint
  stbtt_fontinfo* info_ = nullptr;              // the main font's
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
