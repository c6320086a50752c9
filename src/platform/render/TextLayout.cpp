#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::uint32_t kReplacement = 0xFFFD;
// A hair of slack on the box, so that a text exactly as wide as its box (or shrunk to it)
// neither counts as wider nor wraps; the same in fitting and in laying out.
constexpr float kSlack = 0.5f;

// Width of the advances from begin to end, with kerning; `last` is the final codepoint.
float advanceWidth(const FontAtlas& font, std::string_view text, std::size_t begin, std::size_t end, float scale,
                   std::uint32_t& last) {
  float width = 0.0f;
  // Zero stands for no previous glyph, so the first one gets no kerning, and an empty range hands
  // zero back to the caller.
  last = 0;
  std::size_t i = begin;
  while (i < end) {
    const std::uint32_t cp = TextLayout::decodeUtf8(text, i);
    if (last != 0) width += font.kerning(last, cp) * scale;
    width += font.glyph(cp).advance * scale;
    last = cp;
  }
  return width;
}

// Chinese and Japanese run without spaces: a line may break before any of their characters
// (kana, ideographs, their full-width signs), as it may at a space.
bool breaksAnywhere(std::uint32_t cp) {
  return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Closing signs stay at the end of their line, never begin one.
bool closes(std::uint32_t cp) {
  return cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C || cp == 0xFF01 || cp == 0xFF1A || cp == 0xFF1F || cp == 0x30FC ||
         cp == 0x300D || cp == 0xFF09;
}

}  // namespace

// Reads one codepoint and moves index past the bytes it used. The first byte is read unchecked, so
// index must be below text.size(). The bytes C3 A9, for example, give extra 1 and cp 3, then 3 <<
// 6 | 0x29, which is 0xE9.
std::uint32_t TextLayout::decodeUtf8(std::string_view text, std::size_t& index) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char first = byte(index++);
  if (first < 0x80) return first;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((first & 0xE0) == 0xC0) {
    extra = 1;
    cp = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    extra = 2;
    cp = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    extra = 3;
    cp = first & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so decoding resumes there and a cut-off
    // character does not swallow the one after it.
    if (index >= text.size() || (byte(index) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (byte(index++) & 0x3F);
  }
  return cp;
}

float TextLayout::lineWidth(const FontAtlas& font, std::string_view text, std::size_t begin, std::size_t end,
                            float scale) const {
  // Trailing spaces do not count, so that right and centred lines line up on their ink.
  while (end > begin && text[end - 1] == ' ') --end;
  std::uint32_t last = 0;
  return advanceWidth(font, text, begin, end, scale, last);
}

void TextLayout::breakLines(const FontAtlas& font, std::string_view text, float scale, float wrapWidth) {
  lines_.clear();
  cutWord_ = false;
  std::size_t lineStart = 0;
  // The last place the line may end: a space (dropped at the break) or the start of a
  // character that may begin a line (kept).
  std::size_t breakEnd = kNone;
  std::size_t breakResume = kNone;
  float width = 0.0f;
  std::uint32_t prev = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const std::uint32_t cp = decodeUtf8(text, i);
    if (cp == '\n') {
      lines_.push_back({lineStart, at, 0.0f});
      lineStart = i;
      breakEnd = kNone;
      width = 0.0f;
      prev = 0;
      continue;
    }
    // A line may also end after a hyphen, which stays on it ("Farbenblind-" / "Hilfe").
    if (at > lineStart && cp != ' ' && !closes(cp) && (breaksAnywhere(cp) || breaksAnywhere(prev) || prev == '-')) {
      breakEnd = at;
      breakResume = at;
    }
    const float advance = font.glyph(cp).advance * scale;
    float step = advance + (prev != 0 ? font.kerning(prev, cp) * scale : 0.0f);
    if (wrapWidth > 0.0f && cp != ' ' && at > lineStart && width + step > wrapWidth) {
      if (breakEnd != kNone) {
        lines_.push_back({lineStart, breakEnd, 0.0f});
        lineStart = breakResume;
        width = advanceWidth(font, text, lineStart, at, scale, prev);
      } else {
        // A single word wider than the line is cut where it overflows.
        lines_.push_back({lineStart, at, 0.0f});
        lineStart = at;
        width = 0.0f;
        prev = 0;
        cutWord_ = true;
      }
      breakEnd = kNone;
      step = advance + (prev != 0 ? font.kerning(prev, cp) * scale : 0.0f);
    }
    if (cp == ' ') {
      breakEnd = at;
      breakResume = at + 1;
    }
    width += step;
    prev = cp;
  }
  lines_.push_back({lineStart, text.size(), 0.0f});
  for (Line& line : lines_) {
    line.width = lineWidth(font, text, line.begin, line.end, scale);
  }
}

TextLayout::Fit TextLayout::fit(const FontAtlas& font, std::string_view text, const UiRect& rect, float fontSize,
                                float minSize) {
  minSize = std::min(minSize, fontSize);
  if (text.empty() || fontSize <= 0.0f) return {fontSize, true};
  const float w = rect.w + kSlack;
  const float h = rect.h + kSlack;
  const glm::vec2 natural = measure(font, text, fontSize, 0.0f);
  if (natural.x <= w && natural.y <= h) return {fontSize, true};
  // On its own lines, shrunk: size scales width and height alike.
  const float shrink = std::min(w / std::max(natural.x, 1e-3f), h / std::max(natural.y, 1e-3f));
  if (fontSize * shrink >= minSize) return {fontSize * shrink * 0.999f, true};
  // Wrapped, as large as the box allows.
  for (float size = fontSize;; size = std::max(size * 0.96f, minSize)) {
    const glm::vec2 block = measure(font, text, size, w);
    if (!cutWord_ && block.x <= w && block.y <= h) return {size, true};
    if (size <= minSize) break;
  }
  return {minSize, false};
}

// The line gap counts between lines but not below the last one. With ascent 8, descent -2, gap 1
// and scale 1, two lines take 10 + 11 = 21.
float TextLayout::blockHeight(const FontAtlas& font, float scale) const {
  const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale;
  const float lines = static_cast<float>(lines_.size());
  return (font.ascent() - font.descent()) * scale + (lines - 1.0f) * lineHeight;
}

glm::vec2 TextLayout::measure(const FontAtlas& font, std::string_view text, float fontSize, float wrapWidth) {
  const float scale = fontSize / font.baseSize();
  breakLines(font, text, scale, wrapWidth);
  float width = 0.0f;
  for (const Line& line : lines_) width = std::max(width, line.width);
  return {width, blockHeight(font, scale)};
}

void TextLayout::layout(const FontAtlas& font, std::string_view text, const UiRect& rect, float fontSize,
                        TextAlignH alignH, TextAlignV alignV, std::vector<GlyphQuad>& out) {
  if (text.empty() || fontSize <= 0.0f) return;
  const float scale = fontSize / font.baseSize();
  breakLines(font, text, scale, rect.w + kSlack);
  const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale;
  const float block = blockHeight(font, scale);
  float blockTop = rect.y + rect.h;
  if (alignV == TextAlignV::Middle) blockTop = rect.y + 0.5f * (rect.h + block);
  if (alignV == TextAlignV::Bottom) blockTop = rect.y + block;
  const float firstBaseline = blockTop - font.ascent() * scale;

  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const Line& line = lines_[k];
    // Whole pixels for the baseline and the line start keep small text crisp.
    const float baseline = std::round(firstBaseline - static_cast<float>(k) * lineHeight);
    float pen = rect.x;
    if (alignH == TextAlignH::Center) pen = rect.x + 0.5f * (rect.w - line.width);
    if (alignH == TextAlignH::Right) pen = rect.x + rect.w - line.width;
    pen = std::round(pen);
    std::uint32_t prev = 0;
    std::size_t i = line.begin;
    while (i < line.end) {
      const std::uint32_t cp = decodeUtf8(text, i);
      if (prev != 0) pen += font.kerning(prev, cp) * scale;
      const Glyph& g = font.glyph(cp);
      if (g.visible) {
        out.push_back({pen + g.left * scale, baseline + g.bottom * scale, pen + g.right * scale,
                       baseline + g.top * scale, g.u0, g.v0, g.u1, g.v1});
      }
      pen += g.advance * scale;
      prev = cp;
    }
  }
}

}  // namespace fb
