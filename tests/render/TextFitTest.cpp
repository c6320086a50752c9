// Every text of the game scene in every language, at both text sizes, on the shortest and the
// tallest phone shapes: inside its box, shrunk no further than its floor, wrapped only where
// the box is tall enough, never cut. Texts the code fills in are tried with each text they
// can show (every item name, both switch states) and with the widest numbers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ShopPanel.h"
#include "platform/object/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

namespace {

// The fonts are taken from the data folder next to the built program, not from the source tree.
std::string built(const std::string& file) {
  return (std::filesystem::path(FROSTBEAM_BINARY).parent_path() / "data" / "fonts" / file).string();
}

// One atlas serves every case and lives until the process ends. It is loaded on the first call,
// and each case then rebuilds it for its own language. A load error is not reported here; the test
// asserts loaded() before it does anything else.
fb::FontAtlas& font() {
  static fb::FontAtlas* atlas = [] {
    auto* made = new fb::FontAtlas();
    std::string error;
    // The order matters: after the first font come Japanese, Simplified Chinese and Korean, which
    // is how the rebuild call in the test numbers them, as 0, 1 and 2.
    made->load({built("DejaVuSans.ttf"), built("NotoSansCJKjp-Subset.otf"), built("NotoSansCJKsc-Subset.otf"),
                built("NotoSansCJKkr-Subset.otf")},
               error);
    return made;
  }();
  return *atlas;
}

struct Case {
  std::string language;
  int width;
  int height;
  bool large;
};

std::string name(const Case& c) {
  // The shape is told by cross-multiplying, without rounding: 1920 * 9 and 1080 * 16 are both
  // 17280, so that is 9x16. 2520 * 9 is 22680, so the other shape is 9x21.
  std::string n = c.language + "_" + (c.height * 9 == c.width * 16 ? "9x16" : "9x21") + (c.large ? "_large" : "");
  // GoogleTest allows only letters, digits and underscores in a parameter name, so "pt-BR" becomes
  // "pt_BR_9x16". The names must also differ from one another, which is why language, shape and
  // size all go in.
  for (char& ch : n) {
    if (ch == '-') ch = '_';
  }
  return n;
}

// 13 languages, two text sizes and two screen shapes make 52 cases.
std::vector<Case> cases() {
  std::vector<Case> out;
  for (const char* language : {"en", "es", "pt-BR", "fr", "de", "it", "ru", "tr", "pl", "id", "ja", "zh-Hans", "ko"}) {
    for (bool large : {false, true}) {
      out.push_back({language, 1080, 1920, large});
      out.push_back({language, 1080, 2520, large});
    }
  }
  return out;
}

// The texts a label filled in by the code can show: the keys it may take, with the widest
// values of their placeholders.
std::vector<std::pair<std::string, std::vector<fb::TextArg>>> variants(const fb::Text& label,
                                                                       const std::vector<std::string>& outfitKeys) {
  // The key the label has now only tells which family it belongs to: one outfit name stands for
  // all of them, and either switch state for both. A key with no rule below is tried once as it
  // is, without arguments.
  const std::string& key = label.key;
  if (key.rfind("outfit.", 0) == 0) {
    std::vector<std::pair<std::string, std::vector<fb::TextArg>>> all;
    for (const std::string& k : outfitKeys) all.push_back({k, {}});
    return all;
  }
  if (key == "settings.on" || key == "settings.off") return {{"settings.on", {}}, {"settings.off", {}}};
  if (key == "shop.equip" || key == "shop.equipped" || key == "shop.owned") {
    return {{"shop.equip", {}}, {"shop.equipped", {}}, {"shop.owned", {}}};
  }
  if (key == "shop.buy") return {{key, {{"price", "2000"}}}};
  // In Russian and Polish 1, 22 and 1999 each call for a different form of the noun, so the widest
  // number alone would not cover the others.
  if (key == "shop.short") return {{key, {{"count", "1"}}}, {key, {{"count", "1999"}}}, {key, {{"count", "22"}}}};
  if (key == "complete.coins") return {{key, {{"count", "999"}}}};
  if (key == "chest.more_keys") return {{key, {{"count", "3"}}}};
  return {{key, {}}};
}

class TextFit : public ::testing::TestWithParam<Case> {};

TEST_P(TextFit, EveryTextLiesInsideItsBox) {
  const Case& c = GetParam();
  ASSERT_TRUE(font().loaded());
  testsupport::HarnessOptions options;
  options.screenWidth = c.width;
  options.screenHeight = c.height;
  testsupport::EngineHarness h(options);
  // Stored before the game starts, so that the setting is already there when it comes up.
  h.store({{"LargeText", c.large ? 1 : 0}});
  ASSERT_TRUE(h.startGame()) << h.e().fatalError();
  ASSERT_TRUE(h.e().setLanguage(c.language));
  std::string error;
  // Done after the language change, because the characters come from the localization as it now
  // stands. The last number picks the CJK font to prefer, and -1 is passed for the languages that
  // need none.
  ASSERT_TRUE(font().rebuild(h.e().localization().codepointsInUse(),
                             c.language == "ja"               ? 0
                             : c.language.rfind("zh", 0) == 0 ? 1
                             : c.language == "ko"             ? 2
                                                              : -1,
                             error))
      << error;
  h.runFor(1.0);
  h.expectComponent<ShopPanel>("ShopPanel").Open();  // fills the slots' names and prices
  h.runFor(0.5);
  // The rectangles are read directly below, so the layout is brought up to date first.
  h.e().system<fb::UiSystem>()->layOutScene(h.scene());

  std::vector<std::string> outfitKeys;
  for (const auto& [key, entry] : h.e().localization().english().entries()) {
    if (key.rfind("outfit.", 0) == 0) outfitKeys.push_back(key);
  }
  const float textScale = h.e().system<fb::UiSystem>()->textScale();
  std::vector<fb::Text*> labels;
  h.scene().findComponents<fb::Text>(labels, true);
  fb::TextLayout layout;
  int checked = 0;
  for (fb::Text* label : labels) {
    if (label->key.empty()) continue;
    const fb::Canvas* canvas = nullptr;
    // Starts at the label's own object and climbs to the nearest canvas, whose scale turns the
    // label's font size into pixels.
    for (const fb::SceneObject* o = &label->object(); o && !canvas; o = o->parent()) {
      canvas = o->getComponent<fb::Canvas>();
    }
    ASSERT_NE(canvas, nullptr) << label->object().name();
    const fb::RectTransform::Rect r = fb::RectTransform::screenRectOf(label->object());
    const fb::UiRect box{r.min().x, r.min().y, r.max().x - r.min().x, r.max().y - r.min().y};
    // For instance, a font size of 40 on a canvas scaled by 1.5 with a text scale of 1.2 asks for
    // 72 px. A minScale of 0.5 would then let the fit go down to 36 px.
    const float size = static_cast<float>(label->fontSize) * canvas->scaleFactor() * textScale;
    const std::string originalKey = label->key;
    // variants returns copies of the keys, so setKey can change label->key while the loop runs.
    for (const auto& [key, args] : variants(*label, outfitKeys)) {
      label->setKey(key, args);
      const fb::TextLayout::Fit fit = layout.fit(font(), label->text, box, size, size * label->minScale);
      EXPECT_TRUE(fit.fits) << label->object().name() << " under "
                            << (label->object().parent() ? label->object().parent()->name() : "") << ": \""
                            << label->text << "\" (" << key << ") does not fit " << box.w << "x" << box.h << " even at "
                            << fit.size << " px";
      ++checked;
    }
    label->setKey(originalKey);
  }
  // Guards against a pass that checked next to nothing, as when the labels were not found or had
  // no keys.
  EXPECT_GT(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) { return name(param.param); });

}  // namespace
