#include "platform/render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fb {
namespace {

constexpr int kPadding = 4;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / kPadding;
constexpr int kAtlasSize = 1024;
constexpr std::uint32_t kFirstPrintable = 32;
constexpr std::uint32_t kLastPrintable = 126;
constexpr int kPrintableCount = static_cast<int>(kLastPrintable - kFirstPrintable + 1);

// Beyond ASCII and Latin-1: the punctuation and symbols an interface tends to use.
constexpr std::uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                              0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605,
                                              0x2606, 0x2665, 0x2713, 0x2717, 0x221E};

std::vector<std::uint32_t> wantedCodepoints() {
  std::vector<std::uint32_t> list;
  for (std::uint32_t c = kFirstPrintable; c <= kLastPrintable; ++c) list.push_back(c);
  for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) list.push_back(c);
  list.insert(list.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  std::sort(list.begin(), list.end());
  return list;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

struct GlyphBitmap {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  int xoff = 0;
  int yoff = 0;
};

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(const std::string& ttfPath, std::string& error, float baseSize) {
  glyphs_.clear();
  codepoints_.clear();
  if (!readFile(ttfPath, ttf_)) {
    error = ttfPath + ": font file missing or unreadable";
    return false;
  }
  info_ = std::make_unique<stbtt_fontinfo>();
  const int offset = stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info_.get(), ttf_.data(), offset)) {
    error = ttfPath + ": not a TrueType font";
    return false;
  }
  baseSize_ = baseSize;
  scale_ = stbtt_ScaleForPixelHeight(info_.get(), baseSize_);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
  distancePerPixel_ = kDistanceScale / 255.0f;
  if (!pack(error)) {
    error = ttfPath + ": " + error;
    glyphs_.clear();
    return false;
  }
  return true;
}

bool FontAtlas::pack(std::string& error) {
  std::vector<std::uint32_t> wanted = wantedCodepoints();
  std::vector<GlyphBitmap> bitmaps;
  for (std::uint32_t cp : wanted) {
    if (stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp)) == 0 && cp != ' ') continue;
    GlyphBitmap bitmap;
    bitmap.pixels = stbtt_GetCodepointSDF(info_.get(), scale_, static_cast<int>(cp), kPadding, kOnEdge, kDistanceScale,
                                          &bitmap.width, &bitmap.height, &bitmap.xoff, &bitmap.yoff);
    codepoints_.push_back(cp);
    bitmaps.push_back(bitmap);
  }
  if (std::find(codepoints_.begin(), codepoints_.end(), static_cast<std::uint32_t>('?')) == codepoints_.end()) {
    for (GlyphBitmap& b : bitmaps) stbtt_FreeSDF(b.pixels, nullptr);
    error = "font has no '?' glyph";
    return false;
  }

  std::vector<stbrp_rect> rects(bitmaps.size());
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    // One pixel of air between glyphs keeps filtering from bleeding across.
    rects[i].w = bitmaps[i].pixels ? bitmaps[i].width + 1 : 0;
    rects[i].h = bitmaps[i].pixels ? bitmaps[i].height + 1 : 0;
  }
  std::vector<stbrp_node> nodes(kAtlasSize);
  stbrp_context context;
  stbrp_init_target(&context, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
  const bool packed = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 0;

  image_.width = kAtlasSize;
  image_.height = kAtlasSize;
  image_.channels = 1;
  image_.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.resize(bitmaps.size());
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const GlyphBitmap& b = bitmaps[i];
    Glyph& g = glyphs_[i];
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoints_[i]), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    if (!b.pixels || !packed) continue;
    const int x = rects[i].x;
    const int y = rects[i].y;
    for (int row = 0; row < b.height; ++row) {
      std::memcpy(&image_.pixels[static_cast<size_t>(y + row) * kAtlasSize + x], b.pixels + row * b.width,
                  static_cast<size_t>(b.width));
    }
    g.visible = true;
    g.left = static_cast<float>(b.xoff);
    g.right = static_cast<float>(b.xoff + b.width);
    g.top = static_cast<float>(-b.yoff);
    g.bottom = static_cast<float>(-(b.yoff + b.height));
    g.u0 = static_cast<float>(x) * inv;
    g.u1 = static_cast<float>(x + b.width) * inv;
    g.v0 = static_cast<float>(y) * inv;
    g.v1 = static_cast<float>(y + b.height) * inv;
  }
  for (GlyphBitmap& b : bitmaps) stbtt_FreeSDF(b.pixels, nullptr);
  if (!packed) {
    error = "glyphs do not fit the font atlas";
    return false;
  }

  std::fill(std::begin(asciiGlyph_), std::end(asciiGlyph_), -1);
  for (size_t i = 0; i < codepoints_.size(); ++i) {
    if (codepoints_[i] < 128) asciiGlyph_[codepoints_[i]] = static_cast<int>(i);
  }
  fallbackGlyph_ = asciiGlyph_[static_cast<int>('?')];

  // Each pair by glyph index: looking the two characters up in the font's map for every one
  // of the nine thousand pairs cost more than the pairs themselves.
  int glyphIndex[kPrintableCount];
  for (int c = 0; c < kPrintableCount; ++c) {
    glyphIndex[c] = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(kFirstPrintable) + c);
  }
  asciiKerning_.assign(static_cast<size_t>(kPrintableCount) * kPrintableCount, 0.0f);
  for (int a = 0; a < kPrintableCount; ++a) {
    for (int b = 0; b < kPrintableCount; ++b) {
      const int k = stbtt_GetGlyphKernAdvance(info_.get(), glyphIndex[a], glyphIndex[b]);
      asciiKerning_[static_cast<size_t>(a) * kPrintableCount + b] = static_cast<float>(k) * scale_;
    }
  }
  return true;
}

int FontAtlas::findGlyph(std::uint32_t codepoint) const {
  if (codepoint < 128) return asciiGlyph_[codepoint];
  const auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
  if (it == codepoints_.end() || *it != codepoint) return -1;
  return static_cast<int>(it - codepoints_.begin());
}

const Glyph& FontAtlas::glyph(std::uint32_t codepoint) const {
  const int index = findGlyph(codepoint);
  return glyphs_[static_cast<size_t>(index >= 0 ? index : fallbackGlyph_)];
}

float FontAtlas::kerning(std::uint32_t left, std::uint32_t right) const {
  const auto printable = [](std::uint32_t c) { return c >= kFirstPrintable && c <= kLastPrintable; };
  if (printable(left) && printable(right)) {
    return asciiKerning_[static_cast<size_t>(left - kFirstPrintable) * kPrintableCount + (right - kFirstPrintable)];
  }
  if (findGlyph(left) < 0 || findGlyph(right) < 0) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

}  // namespace fb
