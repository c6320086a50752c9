/*
 * Checks the way from a string to the quads and vertices that draw it: decoding UTF-8, finding
 * glyphs in the atlas, aligning, wrapping and shrinking the text, and building the outline pass.
 * The fixture loads one font for all its tests and gives each test its own layout and glyph list.
 * Some tests look at the glyph quads through inkOf, others ask measure or fit for sizes alone.
 * Where a width matters it is often measured from the same font first, so the expectations do not
 * hang on exact glyph metrics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/TextLayout.h"
#include "platform/render/UiBatchBuilder.h"

namespace fb {
namespace {

std::string fontPath() {
  return (std::filesystem::path(FROSTBEAM_BINARY).parent_path() / "data" / "fonts" / "DejaVuSans.ttf").string();
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // Runs once before the fixture's first test, so the font file is read a single time and every
  // test shares the atlas.
  static void SetUpTestSuite() {
    font_ = new FontAtlas();
    std::string error;
    ASSERT_TRUE(font_->load(fontPath(), error)) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  struct Box {
    // Starts inside out, so the first glyph sets all four sides. With no glyphs it stays that way,
    // with left greater than right.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  };
  // Lays the text out and returns the box around its quads. The quads stay in glyphs_ until the
  // next call, and the wrapping test counts them there. Heights grow upwards, so the top is the
  // largest y.
  Box inkOf(const std::string& text, const UiRect& rect, float size, TextAlignH h, TextAlignV v) {
    glyphs_.clear();
    layout_.layout(*font_, text, rect, size, h, v, glyphs_);
    Box box;
    for (const GlyphQuad& g : glyphs_) {
      box.left = std::min(box.left, g.x0);
      box.right = std::max(box.right, g.x1);
      box.bottom = std::min(box.bottom, g.y0);
      box.top = std::max(box.top, g.y1);
    }
    return box;
  }

  static FontAtlas* font_;
  TextLayout layout_;
  std::vector<GlyphQuad> glyphs_;
};

FontAtlas* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, AlignsTheInkInsideTheRectangle) {
  // The rectangle covers x 100 to 700 and y 200 to 500, so the middle is at (400, 350) and a text
  // aligned to the top has its ink near y 500.
  const UiRect rect{100, 200, 600, 300};
  const struct {
    TextAlignH h;
    TextAlignV v;
  } cases[] = {{TextAlignH::Left, TextAlignV::Top},
               {TextAlignH::Center, TextAlignV::Middle},
               {TextAlignH::Right, TextAlignV::Bottom},
               {TextAlignH::Center, TextAlignV::Top}};
  for (const auto& c : cases) {
    const Box ink = inkOf("Level 12", rect, 64.0f, c.h, c.v);
    const float centreX = 0.5f * (ink.left + ink.right);
    const float centreY = 0.5f * (ink.bottom + ink.top);
    if (c.h == TextAlignH::Left) {
      EXPECT_NEAR(ink.left, rect.x, 8.0f);
    }
    if (c.h == TextAlignH::Center) {
      EXPECT_NEAR(centreX, rect.x + rect.w / 2, 4.0f);
    }
    if (c.h == TextAlignH::Right) {
      EXPECT_NEAR(ink.right, rect.x + rect.w, 8.0f);
    }
    if (c.v == TextAlignV::Top) {
      EXPECT_NEAR(ink.top, rect.y + rect.h, 20.0f);
    }
    if (c.v == TextAlignV::Middle) {
      EXPECT_NEAR(centreY, rect.y + rect.h / 2, 8.0f);
    }
    // The tolerance is widest here because the line keeps room for descenders. "Level 12" has
    // none, so its ink ends above the bottom of the line.
    if (c.v == TextAlignV::Bottom) {
      EXPECT_NEAR(ink.bottom, rect.y, 24.0f);
    }
    EXPECT_GE(ink.left, rect.x - 8.0f);
    EXPECT_LE(ink.right, rect.x + rect.w + 8.0f);
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
  const float size = 40.0f;
  // A wrap width of 0 means no limit, so this is the size of a single line, which the checks below
  // use as their measure.
  const glm::vec2 one = layout_.measure(*font_, "Tap to play", size, 0.0f);
  const glm::vec2 two = layout_.measure(*font_, "Tap to\nplay", size, 0.0f);
  EXPECT_GT(two.y, one.y * 1.8f);
  EXPECT_LT(two.x, one.x);

  const std::string sentence = "Freeze the boxes before you reach them and run through the ice";
  const float wrap = 300.0f;
  const glm::vec2 wrapped = layout_.measure(*font_, sentence, size, wrap);
  EXPECT_LE(wrapped.x, wrap);
  EXPECT_GT(wrapped.y, one.y * 3.0f);
  // No word is split: every line break falls on a space, so the glyph count is unchanged.
  const Box ink = inkOf(sentence, {0, 0, wrap, 1000}, size, TextAlignH::Left, TextAlignV::Top);
  EXPECT_LE(ink.right, wrap + 4.0f);
  // Spaces produce no quads and the sentence is plain ASCII, so the glyph count must equal the
  // number of characters that are not spaces. A glyph lost or added at a line break would show
  // here.
  const auto visible =
      static_cast<size_t>(std::count_if(sentence.begin(), sentence.end(), [](char c) { return c != ' '; }));
  EXPECT_EQ(glyphs_.size(), visible);
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsCutInsteadOfOverflowing) {
  // The word has no space to break at, so the only way to stay within 150 is to split it over
  // several lines, which is what the height shows.
  const glm::vec2 size = layout_.measure(*font_, "Supercalifragilistic", 48.0f, 150.0f);
  EXPECT_LE(size.x, 150.0f);
  EXPECT_GT(size.y, 100.0f);
}

TEST_F(TextLayoutTest, UnknownCharactersShowAsQuestionMarks) {
  // The addresses are compared: a character the font lacks gets the very same glyph entry as the
  // question mark.
  EXPECT_EQ(&font_->glyph(0x4E2D), &font_->glyph('?'));  // not in DejaVu Sans
  EXPECT_NE(&font_->glyph(0x00E9), &font_->glyph('?'));  // é is
  EXPECT_NE(&font_->glyph(0x2605), &font_->glyph('?'));  // ★ is
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
  // In the second row 0xC3 gives the bits 3 and 0xA9 gives 0x29, and 3 * 64 + 0x29 is 0xE9. In the
  // sixth, 0xE2 is followed by a byte that cannot continue it, so only 0xE2 is replaced and '(' is
  // still read as itself. The last string is written in two pieces because 'a' would otherwise be
  // taken as part of the hex escape.
  const struct {
    std::string text;
    std::vector<std::uint32_t> codepoints;
  } cases[] = {
      {"Az", {'A', 'z'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x98\x85!", {0x2605, '!'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                       // cut short at the end
      {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a bad continuation byte
      {"\xFF"
       "a",
       {0xFFFD, 'a'}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> decoded;
    // decodeUtf8 moves i forward itself, which is why the loop has no step of its own. It must
    // consume at least one byte even on broken input, or the loop would not end.
    for (std::size_t i = 0; i < c.text.size();) decoded.push_back(TextLayout::decodeUtf8(c.text, i));
    EXPECT_EQ(decoded, c.codepoints) << c.text;
  }
}

TEST(FontAtlas, AMissingFontIsReportedWithItsPath) {
  FontAtlas font;
  std::string error;
  EXPECT_FALSE(font.load("/no/such/dir/Font.ttf", error));
  EXPECT_NE(error.find("/no/such/dir/Font.ttf"), std::string::npos) << error;
  EXPECT_FALSE(font.loaded());
}

// An outline is the same letters drawn first, under the fill, fatter and in its own colour,
// without the halo; a label without one is drawn once.
TEST_F(TextLayoutTest, AnOutlinedLabelDrawsItsLettersUnderneathFirstAndFatter) {
  UiText label;
  label.text = "FROST";
  label.rect = {0, 0, 600, 200};
  label.fontSize = 80;
  label.color = {1, 1, 1, 1};
  label.alignH = TextAlignH::Center;
  label.alignV = TextAlignV::Middle;
  UiBatchBuilder b;
  b.begin();
  b.addText(label, *font_, layout_);
  const size_t plain = b.vertices().size();
  ASSERT_GT(plain, 0u);

  // The first width is an ordinary outline. The second is five times the font size, far more than
  // the edge value can follow, and must stop at kOutlineFloor.
  for (const float width : {4.0f, 400.0f}) {
    SCOPED_TRACE(width);
    label.outlineColor = {0.0f, 0.1f, 0.3f, 1.0f};
    label.outlineWidth = width;
    b.begin();
    b.addText(label, *font_, layout_);
    // The outline's vertices fill the first half and the letters' own the second. So index plain
    // is the first vertex of the fill, and plain - 1 the last of the outline.
    ASSERT_EQ(b.vertices().size(), 2 * plain);
    const UiVertex& under = b.vertices().front();
    const UiVertex& over = b.vertices()[plain];
    EXPECT_EQ(under.color, UiBatchBuilder::packColor(label.outlineColor));
    EXPECT_EQ(over.color, UiBatchBuilder::packColor(label.color));
    EXPECT_LT(under.textEdge, over.textEdge) << "fatter";
    EXPECT_GE(under.textEdge, UiBatchBuilder::kOutlineFloor) << "never past the field's reach";
    EXPECT_EQ(under.textHalo, 0.0f);
    EXPECT_EQ(under.position, b.vertices()[0].position);
    EXPECT_EQ(b.vertices()[plain - 1].position, b.vertices().back().position) << "the same letters";
  }
  // The width is still 400 from the last round, so it is the alpha alone that turns the outline
  // off.
  label.outlineColor.a = 0.0f;
  b.begin();
  b.addText(label, *font_, layout_);
  EXPECT_EQ(b.vertices().size(), plain) << "a clear outline is none";
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

// A text too big for its box: shrunk first, wrapped once shrinking reaches the floor, and
// never cut inside a word; breaks fall at spaces, after hyphens and between CJK characters.
TEST_F(TextLayoutTest, ATextTooBigShrinksThenWrapsAndNeverCutsAWord) {
  const float size = 40.0f;
  // The boxes below are cut to fractions of this width, so each case calls for a known amount of
  // shrinking whatever the font's metrics are.
  const float oneLine = layout_.measure(*font_, "RECHARGING", size, 0.0f).x;
  // The floor is 60 % of 40, that is 24 px. A box of 0.8 of the width needs about 32 px, which is
  // allowed. One of 0.3 would need 12 px, and as the word has no place to break, the fit fails
  // however tall the box is.
  const struct {
    const char* text;
    UiRect box;
    bool shrunk;
    bool fits;
  } cases[] = {
      {"RECHARGING", {0, 0, oneLine + 2.0f, 60}, false, true},          // as it is
      {"RECHARGING", {0, 0, oneLine * 0.8f, 60}, true, true},           // shrunk to 80 %
      {"Farbenblind-Hilfe", {0, 0, oneLine * 0.6f, 120}, true, true},   // wrapped after the hyphen
      {"Each key opens one chest", {0, 0, oneLine, 200}, false, true},  // wrapped at spaces, full size
      {"\u5f00\u59cb\u6e38\u620f\u5f00\u59cb\u6e38\u620f", {0, 0, 80, 200}, false, true},  // between ideographs
      {"RECHARGING", {0, 0, oneLine * 0.3f, 400}, true, false},                            // a word that would be cut
  };
  for (const auto& c : cases) {
    const TextLayout::Fit fit = layout_.fit(*font_, c.text, c.box, size, size * 0.6f);
    EXPECT_EQ(fit.fits, c.fits) << c.text;
    EXPECT_EQ(fit.size < size, c.shrunk) << c.text;
    EXPECT_GE(fit.size, size * 0.6f - 1e-3f) << c.text;
    // A text that does not fit has no block worth measuring; its size was already held against the
    // floor above.
    if (!fit.fits) continue;
    // Measures again at the size fit chose, to check its answer independently. The half pixel
    // keeps rounding from forcing one more line break than fit found.
    const glm::vec2 block = layout_.measure(*font_, c.text, fit.size, c.box.w + 0.5f);
    EXPECT_LE(block.x, c.box.w + 0.5f) << c.text;
    EXPECT_LE(block.y, c.box.h + 0.5f) << c.text;
  }
}

}  // namespace
}  // namespace fb
