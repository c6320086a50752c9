// The language the game speaks: the system's on a first start, the player's choice from the
// settings row from then on (at once, on every label, and across a restart).

#include <gtest/gtest.h>

#include <string>

#include "core/LanguageSwitch.h"
#include "platform/services/SettingsStore.h"
#include "support/EngineHarness.h"
#include "support/TestFiles.h"

namespace {

testsupport::HarnessOptions withLocales(std::vector<std::string> locales, const std::string& folder = {}) {
  testsupport::HarnessOptions o;
  o.dataFolder = folder;
  o.locales = std::move(locales);
  return o;
}

TEST(LanguageSetting, AFirstStartSpeaksTheSystemsLanguageAndEnglishForAnyOther) {
  const struct {
    std::vector<std::string> locales;
    const char* tagline;
  } cases[] = {
      {{"fr-FR", "en-US"}, "Gèle les dangers. Atteins le drapeau."},
      {{"ru_RU.UTF-8"}, "Замораживай опасности. Доберись до флага."},
      {{"ja-JP"}, "危険を凍らせて、旗を目指せ。"},
      {{"sv-SE"}, "Freeze the hazards. Reach the flag."},
  };
  for (const auto& c : cases) {
    testsupport::EngineHarness h(withLocales(c.locales));
    ASSERT_TRUE(h.startGame()) << h.e().fatalError();
    h.runFor(0.2);
    EXPECT_EQ(h.text("Subtitle"), c.tagline) << c.locales[0];
  }
}

TEST(LanguageSetting, TheRowChangesEveryLabelAtOnceAndTheChoiceOutlivesARestart) {
  testsupport::TempDir folder;
  {
    testsupport::EngineHarness h(withLocales({"de-DE"}, folder.path()));
    ASSERT_TRUE(h.startGame()) << h.e().fatalError();
    h.runFor(0.2);
    EXPECT_EQ(h.e().localization().language(), "de");
    EXPECT_FALSE(h.e().settings().hasKey("Language")) << "following the system is no choice of the player's";
    LanguageSwitch& row = h.expectComponent<LanguageSwitch>("LanguageSwitch");
    row.Next();  // German is followed by Italian in the list
    EXPECT_EQ(h.e().localization().language(), "it");
    EXPECT_EQ(h.text("Subtitle"), "Congela i pericoli. Raggiungi la bandiera.") << "the title screen, at once";
    EXPECT_EQ(h.text("SettingsTitle"), "IMPOSTAZIONI") << "a hidden panel too";
    EXPECT_EQ(h.e().settings().getInt("Language", 0), 6);
  }
  testsupport::EngineHarness again(withLocales({"de-DE"}, folder.path()));
  ASSERT_TRUE(again.startGame()) << again.e().fatalError();
  again.runFor(0.2);
  EXPECT_EQ(again.e().localization().language(), "it") << "the stored choice wins over the system";
  EXPECT_EQ(again.text("Subtitle"), "Congela i pericoli. Raggiungi la bandiera.");
}

TEST(LanguageSetting, TheRowGoesRoundEveryLanguageNamingEachInItself) {
  testsupport::EngineHarness h;
  ASSERT_TRUE(h.startGame()) << h.e().fatalError();
  h.runFor(0.2);
  LanguageSwitch& row = h.expectComponent<LanguageSwitch>("LanguageSwitch");
  const auto& languages = h.e().localization().languages();
  for (size_t i = 1; i <= languages.size(); ++i) {
    row.Next();
    const fb::LanguageInfo& expected = languages[i % languages.size()];
    EXPECT_EQ(h.e().localization().language(), expected.code);
    EXPECT_EQ(row.valueText->text, expected.nativeName);
  }
  EXPECT_EQ(h.e().localization().language(), "en") << "round to the first";
}

// A window that has not made a language's glyphs yet holds the switch at the engine's gate,
// which is asked once a frame: the labels keep the language they show until the gate opens,
// then all change at once; the row names the choice at once, and a second press while the
// first waits goes on from the choice, not from the language still shown.
TEST(LanguageSetting, ASwitchWaitingForItsGlyphsKeepsEveryLabelInTheOldLanguageUntilReady) {
  testsupport::EngineHarness h;
  ASSERT_TRUE(h.startGame()) << h.e().fatalError();
  h.runFor(0.2);
  const std::string english = h.text("Subtitle");
  int asked = 0;
  h.e().setLanguageGate([&asked](const std::string&) { return ++asked > 3; });
  LanguageSwitch& row = h.expectComponent<LanguageSwitch>("LanguageSwitch");
  const auto& languages = h.e().localization().languages();
  row.Next();
  EXPECT_EQ(h.e().localization().language(), "en");
  EXPECT_EQ(h.e().chosenLanguage(), languages[1].code);
  EXPECT_EQ(row.valueText->text, languages[1].nativeName);
  row.Next();
  EXPECT_EQ(h.e().chosenLanguage(), languages[2].code) << "the next after the choice";
  EXPECT_EQ(h.e().settings().getInt("Language", 0), languages[2].id);
  h.frames(1);
  EXPECT_EQ(h.e().localization().language(), "en") << "still making glyphs";
  EXPECT_EQ(h.text("Subtitle"), english);
  h.frames(2);
  EXPECT_EQ(h.e().localization().language(), languages[2].code);
  EXPECT_NE(h.text("Subtitle"), english) << "every label at once when the gate opens";
  EXPECT_EQ(row.valueText->text, languages[2].nativeName);
  // Back to the language shown while another waits: the wait is dropped.
  asked = 0;
  row.Next();
  h.e().setLanguage(languages[2].code);
  h.frames(5);
  EXPECT_EQ(h.e().localization().language(), languages[2].code);
  EXPECT_EQ(h.e().chosenLanguage(), languages[2].code);
}

}  // namespace
