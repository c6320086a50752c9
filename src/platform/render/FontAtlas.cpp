/*
 * Turns font files into one 1024 x 1024 single-channel texture of distance fields, plus the
 * metrics and kerning needed to lay text out. Loading parses the faces, fixes their scales and
 * packs a default character set; rebuilding packs again with more characters added. Both go
 * through pack, which picks a face for each character, takes its bitmap from the cache and copies
 * it into the image. Lookups then read the sorted codepoint list and the parallel glyph list, so a
 * load must have succeeded before glyphs are asked for.
 */
#include "platform/render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/services/RegularFile.h"
#include "platform/services/StartupSlices.h"

namespace fb {
namespace {

constexpr int kPadding = 4;
constexpr unsigned char kOnEdge = 128;
// 128 / 4 gives 32 levels per pixel: a sample 2 pixels inside the outline stores 128 + 64 = 192,
// and one 4 pixels outside reaches 0, just where the padding ends.
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / kPadding;
constexpr int kAtlasSize = 1024;
constexpr std::uint32_t kFirstPrintable = 32;
constexpr std::uint32_t kLastPrintable = 126;
constexpr int kPrintableCount = static_cast<int>(kLastPrintable - kFirstPrintable + 1);

// Beyond ASCII and Latin-1: the punctuation and symbols an interface tends to use.
constexpr std::uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                              0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605,
                                              0x2606, 0x2665, 0x2713, 0x2717, 0x221E};

// Gives 95 + 96 + 19 = 210 codepoints. The ranges don't overlap, so load can pack the list without
// removing duplicates; the ascending order is what findGlyph's binary search relies on.
std::vector<std::uint32_t> wantedCodepoints() {
  std::vector<std::uint32_t> list;
  for (std::uint32_t c = kFirstPrintable; c <= kLastPrintable; ++c) list.push_back(c);
  for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) list.push_back(c);
  list.insert(list.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  std::sort(list.begin(), list.end());
  return list;
}

// An empty file counts as a failure, so the font parser gets at least one byte.
bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::string bytes, what;
  if (!RegularFile::read(path, RegularFile::kMaxDataBytes, bytes, what) || bytes.empty()) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

// `info` keeps a pointer into `ttf`, so the bytes must stay unmoved for as long as the face is
// used. Faces are held by unique_ptr, which keeps their addresses stable while faces_ grows.
struct FontAtlas::Face {
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  float scale = 1.0f;
};

// A distance bitmap with its offsets from the pen, y down, in pixels at the face's scale. A
// character without ink has empty pixels but still an advance.
struct FontAtlas::CachedGlyph {
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
  int xoff = 0;
  int yoff = 0;
  float advance = 0.0f;
};

// Defined here, where Face and CachedGlyph are complete types, as destroying the containers
// requires.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(const std::string& ttfPath, std::string& error, float baseSize) {
  return load(std::vector<std::string>{ttfPath}, error, nullptr, baseSize);
}

bool FontAtlas::load(const std::vector<std::string>& fontPaths, std::string& error, std::string* missing,
                     float baseSize) {
  // Everything derived from the old faces goes: cache keys hold face indices, and an emptied
  // kerning table is what makes pack compute it again.
  glyphs_.clear();
  codepoints_.clear();
  faces_.clear();
  cache_.clear();
  asciiKerning_.clear();
  info_ = nullptr;
  for (size_t i = 0; i < fontPaths.size(); ++i) {
    const std::string& path = fontPaths[i];
    auto face = std::make_unique<Face>();
    const bool read = readFile(path, face->ttf);
    const int offset = read ? stbtt_GetFontOffsetForIndex(face->ttf.data(), 0) : -1;
    const bool usable = read && offset >= 0 && stbtt_InitFont(&face->info, face->ttf.data(), offset);
    if (!usable) {
      // The main font is required; a later face that fails is skipped, so fallback indices count
      // loaded faces, not the paths given.
      if (i == 0) {
        error = path + (read ? ": not a TrueType font" : ": font file missing or unreadable");
        return false;
      }
      if (missing) *missing += (missing->empty() ? "" : ", ") + path;
      continue;
    }
    faces_.push_back(std::move(face));
  }
  if (faces_.empty()) {
    error = "no font given";
    return false;
  }
  Face& main = *faces_.front();
  info_ = &main.info;
  baseSize_ = baseSize;
  main.scale = stbtt_ScaleForPixelHeight(info_, baseSize_);
  scale_ = main.scale;
  // The fallbacks at the main font's em size, so that a Japanese word sits with Latin digits.
  const float emPixels = scale_ / stbtt_ScaleForMappingEmToPixels(info_, 1.0f);
  // For example, a main font of 1000 units per em and 1200 units from ascent to descent, at 48
  // pixels, has scale 0.04 and an em of 40 pixels. A fallback of 2048 units per em then gets 40 /
  // 2048, about 0.0195.
  for (size_t i = 1; i < faces_.size(); ++i) {
    faces_[i]->scale = stbtt_ScaleForMappingEmToPixels(&faces_[i]->info, emPixels);
  }
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(info_, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
  distancePerPixel_ = kDistanceScale / 255.0f;
  if (!pack(wantedCodepoints(), -1, error)) {
    error = fontPaths.front() + ": " + error;
    // Leaves loaded() false after a failed pack.
    glyphs_.clear();
    return false;
  }
  return true;
}

bool FontAtlas::rebuild(const std::set<std::uint32_t>& wanted, int preferredFace, std::string& error) {
  if (faces_.empty()) {
    error = "no font loaded";
    return false;
  }
  std::vector<std::uint32_t> list = wantedCodepoints();
  list.insert(list.end(), wanted.begin(), wanted.end());
  std::sort(list.begin(), list.end());
  // `wanted` may repeat the interface's own characters, and a repeat would take atlas space twice.
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return pack(list, preferredFace, error);
}

// Glyph index 0 is TrueType's missing glyph, so a nonzero index means the face has the character.
// Fallback n sits at faces_[n + 1]; a preferred index out of range, such as -1, is ignored.
// Returns null when no face has the character.
const FontAtlas::Face* FontAtlas::faceFor(std::uint32_t codepoint, int preferredFace) const {
  const auto holds = [codepoint](const Face& f) {
    return stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint)) != 0;
  };
  if (holds(*faces_.front())) return faces_.front().get();
  if (preferredFace >= 0 && preferredFace < fallbackCount() && holds(*faces_[static_cast<size_t>(preferredFace) + 1])) {
    return faces_[static_cast<size_t>(preferredFace) + 1].get();
  }
  for (size_t i = 1; i < faces_.size(); ++i) {
    if (holds(*faces_[i])) return faces_[i].get();
  }
  return nullptr;
}

// `face` must be an element of faces_, or the index search would run past the end. The returned
// reference survives later insertions, since std::map doesn't move its nodes; pack relies on this
// when it collects pointers.
const FontAtlas::CachedGlyph& FontAtlas::cached(const Face& face, std::uint32_t cp) {
  std::uint64_t faceIndex = 0;
  while (faces_[faceIndex].get() != &face) ++faceIndex;
  // Face index in the high half, codepoint in the low: face 2 with 0x3042 gives 0x200003042.
  const std::uint64_t cacheKey = (faceIndex << 32) | cp;
  auto it = cache_.find(cacheKey);
  if (it != cache_.end()) return it->second;
  CachedGlyph made;
  unsigned char* pixels = stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(cp), kPadding, kOnEdge,
                                                kDistanceScale, &made.width, &made.height, &made.xoff, &made.yoff);
  // A glyph with no outline yields null; it is cached with empty pixels all the same, so it isn't
  // tried again.
  if (pixels) made.pixels.assign(pixels, pixels + static_cast<size_t>(made.width) * made.height);
  stbtt_FreeSDF(pixels, nullptr);
  int advance = 0;
  int bearing = 0;
  stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cp), &advance, &bearing);
  made.advance = static_cast<float>(advance) * face.scale;
  return cache_.emplace(cacheKey, std::move(made)).first->second;
}

// Each call walks `wanted` from the start, and glyphs already made cost just a lookup. The budget
// is checked before a glyph, so the last one may overrun it. Characters that no face has are
// skipped and don't hold back the true result.
bool FontAtlas::prepare(const std::set<std::uint32_t>& wanted, int preferredFace, double budgetSeconds) {
  if (faces_.empty()) return true;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint32_t cp : wanted) {
    if (cp <= kFirstPrintable) continue;
    const Face* face = faceFor(cp, preferredFace);
    if (!face) continue;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds) return false;
    cached(*face, cp);
  }
  return true;
}

// `wanted` must be sorted and free of duplicates. Index i means the same character in codepoints_,
// bitmaps, rects and glyphs_.
bool FontAtlas::pack(const std::vector<std::uint32_t>& wanted, int preferredFace, std::string& error) {
  glyphs_.clear();
  codepoints_.clear();
  std::vector<const CachedGlyph*> bitmaps;
  bitmaps.reserve(wanted.size());
  for (std::uint32_t cp : wanted) {
    if (cp < kFirstPrintable) continue;
    const Face* face = cp == ' ' ? faces_.front().get() : faceFor(cp, preferredFace);
    if (!face) continue;
    StartupSlices::yieldIfDue();
    const CachedGlyph& glyph = cached(*face, cp);
    codepoints_.push_back(cp);
    bitmaps.push_back(&glyph);
  }
  // glyph() falls back to '?', so an atlas without it is refused.
  if (std::find(codepoints_.begin(), codepoints_.end(), static_cast<std::uint32_t>('?')) == codepoints_.end()) {
    error = "font has no '?' glyph";
    return false;
  }

  std::vector<stbrp_rect> rects(bitmaps.size());
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    // One pixel of air between glyphs keeps filtering from bleeding across.
    const bool ink = !bitmaps[i]->pixels.empty();
    rects[i].w = ink ? bitmaps[i]->width + 1 : 0;
    rects[i].h = ink ? bitmaps[i]->height + 1 : 0;
  }
  // One node per atlas column lets stb_rect_pack work at full width resolution.
  std::vector<stbrp_node> nodes(kAtlasSize);
  stbrp_context context;
  stbrp_init_target(&context, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
  // The packer restores the input order before it returns, so rects[i] still belongs to
  // bitmaps[i].
  const bool packed = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 0;

  image_.width = kAtlasSize;
  image_.height = kAtlasSize;
  image_.channels = 1;
  image_.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.resize(bitmaps.size());
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const CachedGlyph& b = *bitmaps[i];
    Glyph& g = glyphs_[i];
    g.advance = b.advance;
    if (b.pixels.empty() || !packed) continue;
    const int x = rects[i].x;
    const int y = rects[i].y;
    for (int row = 0; row < b.height; ++row) {
      std::memcpy(&image_.pixels[static_cast<size_t>(y + row) * kAtlasSize + x],
                  b.pixels.data() + static_cast<size_t>(row) * b.width, static_cast<size_t>(b.width));
    }
    g.visible = true;
    g.left = static_cast<float>(b.xoff);
    g.right = static_cast<float>(b.xoff + b.width);
    // The bitmap's offset counts down from the baseline, the glyph box up: yoff -38 with height 42
    // gives top 38 and bottom -4.
    g.top = static_cast<float>(-b.yoff);
    g.bottom = static_cast<float>(-(b.yoff + b.height));
    g.u0 = static_cast<float>(x) * inv;
    g.u1 = static_cast<float>(x + b.width) * inv;
    g.v0 = static_cast<float>(y) * inv;
    g.v1 = static_cast<float>(y + b.height) * inv;
  }
  if (!packed) {
    error = "glyphs do not fit the font atlas";
    return false;
  }

  std::fill(std::begin(asciiGlyph_), std::end(asciiGlyph_), -1);
  for (size_t i = 0; i < codepoints_.size(); ++i) {
    if (codepoints_[i] < 128) asciiGlyph_[codepoints_[i]] = static_cast<int>(i);
  }
  fallbackGlyph_ = asciiGlyph_[static_cast<int>('?')];
  // Kerning depends on the main font alone, so a rebuild keeps the table from the load.
  if (!asciiKerning_.empty()) return true;

  // Each pair by glyph index: looking the two characters up in the font's map for every one
  // of the nine thousand pairs cost more than the pairs themselves.
  int glyphIndex[kPrintableCount];
  for (int c = 0; c < kPrintableCount; ++c) {
    glyphIndex[c] = stbtt_FindGlyphIndex(info_, static_cast<int>(kFirstPrintable) + c);
  }
  asciiKerning_.assign(static_cast<size_t>(kPrintableCount) * kPrintableCount, 0.0f);
  for (int a = 0; a < kPrintableCount; ++a) {
    for (int b = 0; b < kPrintableCount; ++b) {
      const int k = stbtt_GetGlyphKernAdvance(info_, glyphIndex[a], glyphIndex[b]);
      asciiKerning_[static_cast<size_t>(a) * kPrintableCount + b] = static_cast<float>(k) * scale_;
    }
  }
  return true;
}

// ASCII goes through a direct table, the rest through binary search; -1 means the atlas lacks the
// character.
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

// Printable ASCII pairs come from the table: 'A' then 'V' is row 33, column 54, entry 33 * 95 + 54
// = 3189. Other pairs ask the main font, and give zero if either character isn't in the atlas.
float FontAtlas::kerning(std::uint32_t left, std::uint32_t right) const {
  const auto printable = [](std::uint32_t c) { return c >= kFirstPrintable && c <= kLastPrintable; };
  if (printable(left) && printable(right)) {
    return asciiKerning_[static_cast<size_t>(left - kFirstPrintable) * kPrintableCount + (right - kFirstPrintable)];
  }
  if (!info_ || findGlyph(left) < 0 || findGlyph(right) < 0) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(info_, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

}  // namespace fb
