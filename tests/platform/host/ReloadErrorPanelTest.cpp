// The F5 panel: every mistake of a reload over the game, wrapped to the window and readable
// there, never running off it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/ReloadErrorPanel.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace fb {
namespace {

// Starts from the binary's folder, so the font is found whatever directory the tests run from.
std::string fontPath() {
  return (std::filesystem::path(FROSTBEAM_BINARY).parent_path() / "data" / "fonts" / "DejaVuSans.ttf").string();
}

// A long error line in the loader's style. The file number repeats after ten, but the full n in
// objects[n] keeps each line distinct, so finding the first or last line in the panel's text
// cannot match another one.
std::string typo(int n) {
  return "data/levels/level_0" + std::to_string(n % 10) + ".json: objects[" + std::to_string(n) +
         "].overrides[0].speeed: unknown field of Box_Target; did you mean `speed`? fields: fillAmount, "
         "freezing_01, freezing_02, freezing_03, freezing_04, right, left, speed, stop, part, surve, enabled";
}

TEST(ReloadErrorPanel, EveryMistakeIsShownWrappedInsideTheWindowOverTheGame) {
  FontAtlas font;
  std::string error;
  ASSERT_TRUE(font.load(fontPath(), error)) << error;
  TextLayout layout;
  // Measures with the same font and layout that later place the glyphs, so the panel's wrapping
  // and the check agree. It holds both by reference, and they must outlive each addTo that calls
  // it.
  const ReloadErrorPanel::Measure measure = [&](std::string_view text, float size, float wrap) {
    return layout.measure(font, text, size, wrap);
  };
  struct Case {
    int width, height, mistakes;
    bool allShown;
  };
  // Sixty mistakes are too many for the window: the last one must be missing and a note must point
  // to the terminal.
  const Case cases[] = {{540, 960, 1, true}, {540, 960, 3, true}, {1280, 720, 2, true}, {540, 960, 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(c.mistakes));
    std::vector<std::string> lines;
    for (int i = 0; i < c.mistakes; ++i) lines.push_back(typo(i));
    ReloadErrorPanel panel;
    panel.show(lines);
    RenderFrame frame;
    frame.ui.resize(2);  // the game's own interface, drawn first
    panel.addTo(frame, c.width, c.height, measure);
    // The panel adds two items after the game's two, so its plate is at index 2 and its text at
    // index 3.
    ASSERT_EQ(frame.ui.size(), 4u);
    const UiQuad& plate = frame.ui[2].quad;
    const UiText& text = frame.ui[3].text;
    EXPECT_EQ(frame.ui[2].kind, UiItemKind::Quad);
    EXPECT_EQ(frame.ui[3].kind, UiItemKind::Text) << "the words over their plate, both over the game";
    EXPECT_GE(text.fontSize, ReloadErrorPanel::kMinFontSize);
    EXPECT_EQ(text.text.find(lines.front()) != std::string::npos, true) << "the first mistake always shows";
    EXPECT_EQ(text.text.find(lines.back()) != std::string::npos, c.allShown);
    if (!c.allShown) {
      EXPECT_NE(text.text.find("more in the terminal"), std::string::npos);
    }

    // Laid out as the renderer lays it: every glyph inside the plate, the plate inside the window.
    std::vector<GlyphQuad> glyphs;
    layout.layout(font, text.text, text.rect, text.fontSize, text.alignH, text.alignV, glyphs);
    ASSERT_FALSE(glyphs.empty());
    for (const GlyphQuad& g : glyphs) {
      ASSERT_GE(g.x0, plate.rect.x);
      ASSERT_LE(g.x1, plate.rect.x + plate.rect.w);
      // The top edge alone is given one unit of slack; the other three sides are held exactly.
      ASSERT_GE(g.y0, plate.rect.y - 1.0f);
      ASSERT_LE(g.y1, plate.rect.y + plate.rect.h);
    }
    EXPECT_GE(plate.rect.x, 0.0f);
    EXPECT_GE(plate.rect.y, 0.0f);
    EXPECT_LE(plate.rect.x + plate.rect.w, static_cast<float>(c.width));
    EXPECT_LE(plate.rect.y + plate.rect.h, static_cast<float>(c.height));
    // A line longer than the window, so what held it inside was the wrapping.
    EXPECT_GT(layout.measure(font, lines.front(), text.fontSize, 0.0f).x, text.rect.w);
  }
}

// Walks one panel through its states in order: hidden at first, shown without lines, shown with
// new lines, then hidden. The same frame serves both calls to addTo and must still be empty after
// the second.
TEST(ReloadErrorPanel, StaysUntilHiddenAndNeverShowsBlank) {
  ReloadErrorPanel panel;
  EXPECT_FALSE(panel.shown());
  RenderFrame frame;
  panel.addTo(frame, 540, 960, [](std::string_view, float, float) { return glm::vec2(100.0f, 20.0f); });
  EXPECT_TRUE(frame.ui.empty()) << "nothing while there is nothing to say";
  panel.show({});
  ASSERT_TRUE(panel.shown()) << "a failed reload with no line still says it failed";
  panel.show({"a", "b"});
  EXPECT_EQ(panel.errors().size(), 2u) << "the new reload's lines replace the old";
  panel.addTo(frame, 16, 16, [](std::string_view, float, float) { return glm::vec2(100.0f, 20.0f); });
  EXPECT_TRUE(frame.ui.empty()) << "a window too small for a word gets no plate of negative size";
  panel.hide();
  EXPECT_FALSE(panel.shown());
}

}  // namespace
}  // namespace fb
