// Every text of every language has its glyphs in the atlas packed for that language: no
// character falls back to the '?' box, whether it comes from the main font or a cut face.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/text/Localization.h"

namespace {

std::string built(const std::string& file) {
  return (std::filesystem::path(FROSTBEAM_BINARY).parent_path() / "data" / "fonts" / file).string();
}

int preferredFace(const std::string& language) {
  if (language == "ja") return 0;
  if (language.rfind("zh", 0) == 0) return 1;
  if (language == "ko") return 2;
  return -1;
}

TEST(FontCoverage, EveryTextOfEveryTableHasEveryGlyphInItsLanguagesAtlas) {
  fb::Localization strings;
  std::string error;
  ASSERT_TRUE(strings.load(std::string(FROSTBEAM_TEST_DIR) + "/../data/strings", "data/strings", error)) << error;
  fb::FontAtlas font;
  std::string missing;
  ASSERT_TRUE(font.load({built("DejaVuSans.ttf"), built("NotoSansCJKjp-Subset.otf"), built("NotoSansCJKsc-Subset.otf"),
                         built("NotoSansCJKkr-Subset.otf")},
                        error, &missing))
      << error;
  ASSERT_EQ(missing, "") << "the build cuts both faces";
  for (const fb::LanguageInfo& language : strings.languages()) {
    ASSERT_TRUE(strings.setLanguage(language.code));
    ASSERT_TRUE(font.rebuild(strings.codepointsInUse(), preferredFace(language.code), error)) << error;
    std::string all;
    for (const auto& [key, entry] : strings.table(language.code)->entries()) {
      for (const auto& form : entry.forms) {
        if (form) all += *form;
      }
    }
    // Every language's own name shows on the settings row whatever the language.
    for (const fb::LanguageInfo& other : strings.languages()) all += other.nativeName;
    all += "0123456789";  // the numbers filled into placeholders
    std::size_t i = 0;
    while (i < all.size()) {
      const std::uint32_t cp = fb::TextLayout::decodeUtf8(all, i);
      EXPECT_TRUE(font.has(cp)) << language.code << ": U+" << std::hex << cp << " is drawn as '?'";
    }
  }
}

}  // namespace
