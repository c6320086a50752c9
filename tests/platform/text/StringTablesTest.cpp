// The string tables: the shipped ones against everything that shows a text, the faults a
// translator or a level designer can make and how they are reported, plural forms and the
// choice of a language from the system's locales.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameTexts.h"
#include "platform/text/Localization.h"
#include "platform/text/StringCheck.h"
#include "support/TestFiles.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// The data folder is the sibling of the test folder, so these tests read the game's real files and
// not copies of them.
std::string gameData() { return (std::filesystem::path(FROSTBEAM_TEST_DIR).parent_path() / "data").string(); }

// Every key named by the game's scenes and templates, and by its code.
std::vector<fb::KeyUse> gameKeyUses() {
  // The list grows across all files, since keysUsedIn adds to it. A missing folder makes the
  // directory iterator throw.
  std::vector<fb::KeyUse> uses;
  for (const char* dir : {"scenes", "templates", "levels"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(gameData() + "/" + dir)) {
      if (entry.path().extension() != ".json") continue;
      std::string error;
      // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
      // function that returns one. A bad file is reported and the walk goes on to the next.
      EXPECT_TRUE(
          fb::StringCheck::keysUsedIn(testsupport::readFile(entry.path().string()), entry.path().string(), uses, error))
          << error;
    }
  }
  // Keys named in code have no place inside a file, so the place stays empty and "code" stands for
  // the file.
  for (const char* key : GameTexts::kCodeKeys) uses.push_back({key, "code", ""});
  return uses;
}

// The first argument is the folder read, the second the name it gets in messages, which keeps them
// the same on every machine. A failed load still returns an object, so a caller that needs the
// tables must check loaded().
fb::Localization shipped() {
  fb::Localization strings;
  std::string error;
  EXPECT_TRUE(strings.load(gameData() + "/strings", "data/strings", error)) << error;
  return strings;
}

TEST(StringTables, EveryShippedTableHoldsEveryKeyInUseWithEnglishsPlaceholdersAndNothingElse) {
  const fb::Localization strings = shipped();
  ASSERT_TRUE(strings.loaded());
  std::vector<std::string> errors;
  fb::StringCheck::run(strings, gameKeyUses(), errors);
  // Each mistake becomes a failure of its own, so one run lists them all instead of stopping at
  // the first.
  for (const std::string& line : errors) ADD_FAILURE() << line;
}

// No language is chosen after the load, so the texts come out in English. The arguments are passed
// as ready text: price "250" fills "BUY  250" with both of its spaces kept.
TEST(StringTables, EnglishKeepsTheGamesTextsToTheLetter) {
  fb::Localization strings = shipped();
  const struct {
    const char* key;
    std::vector<fb::TextArg> args;
    const char* english;
  } cases[] = {
      {"home.play", {}, "PLAY"},
      {"home.tagline", {}, "Freeze the hazards. Reach the flag."},
      {"shop.buy", {{"price", "250"}}, "BUY  250"},
      {"shop.short", {{"count", "1"}}, "Not enough coins: 1 more needed"},
      {"shop.short", {{"count", "100"}}, "Not enough coins: 100 more needed"},
      {"chest.more_keys", {{"count", "3"}}, "+3 KEYS"},
      {"complete.coins", {{"count", "0"}}, "+0"},
      {"loading.percent", {{"percent", "100"}}, "100%"},
      {"settings.off", {}, "OFF"},
  };
  for (const auto& c : cases) {
    std::string out;
    strings.format(c.key, c.args, out);
    EXPECT_EQ(out, c.english) << c.key;
  }
}

// A small set of tables with one mistake of each kind, each reported with its file and place.
TEST(StringTables, EachMistakeIsReportedWithTheFileAndThePlace) {
  TempDir dir;
  writeFile(dir.file("languages.json"), R"({ "languages": [ { "code": "en", "id": 1 }, { "code": "ru", "id": 7 } ] })");
  writeFile(dir.file("en.json"), R"({ "language": "en", "name": "English", "strings": {
      "a.play": "PLAY", "a.buy": "BUY {price}", "a.keys": { "one": "+{count} KEY", "other": "+{count} KEYS" },
      "a.spare": "SPARE" } })");
  writeFile(dir.file("ru.json"), R"({ "language": "ru", "name": "Русский", "strings": {
      "a.buy": "КУПИТЬ {cost}", "a.keys": { "one": "+{count} КЛЮЧ", "other": "+{count} КЛЮЧЕЙ" },
      "a.spare": "ЗАПАС", "a.extra": "ЛИШНЕЕ" } })");
  fb::Localization strings;
  std::string error;
  // The load must succeed despite the mistakes below: missing keys, differing placeholders and
  // missing plural forms are found by the check that follows, not by the loader.
  ASSERT_TRUE(strings.load(dir.path(), "data/strings", error)) << error;
  const std::vector<fb::KeyUse> uses = {{"a.play", "data/scenes/Game.json", "objects[4].components[1].key"},
                                        {"a.buy", "code", ""},
                                        {"a.keys", "code", ""},
                                        {"a.gone", "data/templates/t.json", "objects[0].components[0].key"}};
  std::vector<std::string> errors;
  fb::StringCheck::run(strings, uses, errors);
  // Uses come first, in the order given and once for each table that lacks the key, so "a.gone"
  // has two lines and "a.play" one. The tables follow, with keys in alphabetical order: "a.extra"
  // comes before "a.keys" although the file has it last. An unused key is reported for English
  // alone, so "a.spare" has no line for ru.json.
  const std::vector<std::string> expected = {
      "data/scenes/Game.json: objects[4].components[1].key: no text \"a.play\" in data/strings/ru.json",
      "data/templates/t.json: objects[0].components[0].key: no text \"a.gone\" in data/strings/en.json",
      "data/templates/t.json: objects[0].components[0].key: no text \"a.gone\" in data/strings/ru.json",
      "data/strings/en.json: strings.a.spare: no scene, template or code uses this key",
      "data/strings/ru.json: strings.a.buy: placeholders {cost}, English has {price}",
      "data/strings/ru.json: strings.a.extra: not a key of English's table",
      "data/strings/ru.json: strings.a.keys: the language needs the plural form \"few\"",
      "data/strings/ru.json: strings.a.keys: the language needs the plural form \"many\"",
  };
  EXPECT_EQ(errors, expected);
}

// These faults make a table unusable, so load itself returns false with a single error. The second
// case lacks both "other" and {count}, and the error names "other", so that is looked at first.
TEST(StringTables, ABrokenTableStopsTheLoadWithItsPlace) {
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {R"({ "language": "en", "name": "English", "strings": { "a": "BUY {price" } })",
       "data/strings/en.json: strings.a: braces must pair into {name} placeholders"},
      {R"({ "language": "en", "name": "English", "strings": { "a": { "one": "1 KEY" } } })",
       "data/strings/en.json: strings.a: a counted text needs \"other\""},
      {R"({ "language": "en", "name": "English", "strings": { "a": { "other": "KEYS" } } })",
       "data/strings/en.json: strings.a: a counted text needs a {count} placeholder"},
      {R"({ "language": "en", "name": "English", "strings": { "a": { "several": "{count}", "other": "{count}" } } })",
       "data/strings/en.json: strings.a.several: unknown plural form (one, few, many or other)"},
      {R"({ "language": "de", "name": "Deutsch", "strings": {} })", "data/strings/en.json: language: expected \"en\""},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps one case's table from being read by the next.
    TempDir dir;
    writeFile(dir.file("languages.json"), R"({ "languages": [ { "code": "en", "id": 1 } ] })");
    writeFile(dir.file("en.json"), c.table);
    fb::Localization strings;
    std::string error;
    EXPECT_FALSE(strings.load(dir.path(), "data/strings", error));
    EXPECT_EQ(error, c.error);
  }
}

// A place is a path with indexes from zero: the Text follows a RectTransform in the first object,
// so its key is at objects[0].components[1].key. Keys nested in a component's lists are found too,
// as with nameKey under bodies[0].
TEST(StringTables, KeysAreFoundOnLabelsAndItemsWithTheirPlace) {
  const char* scene = R"({ "objects": [
      { "id": "a", "components": [ { "type": "RectTransform" }, { "type": "Text", "key": "home.play" } ] },
      { "id": "s", "components": [ { "type": "SettingSwitch", "key": "Sound" } ] },
      { "id": "o", "components": [ { "type": "OutfitManager", "bodies": [ { "outfitName": "Mint", "nameKey": "outfit.mint" } ] } ] } ] })";
  std::vector<fb::KeyUse> uses;
  std::string error;
  ASSERT_TRUE(fb::StringCheck::keysUsedIn(scene, "data/scenes/S.json", uses, error)) << error;
  // Stops the test on a wrong count, since the lines below index both entries.
  ASSERT_EQ(uses.size(), 2u) << "a switch's settings key is not a text";
  EXPECT_EQ(uses[0].key, "home.play");
  EXPECT_EQ(uses[0].place, "objects[0].components[1].key");
  EXPECT_EQ(uses[1].key, "outfit.mint");
  EXPECT_EQ(uses[1].place, "objects[2].components[0].bodies[0].nameKey");
}

// Russian goes by the last digits: 21 takes One like 1, and 24 takes Few like 4, but 11 and 13
// take Many because the teens are an exception. Polish keeps One for 1 alone, so 21 is Many while
// 22 is Few. French counts 0 as One. Japanese, Korean, Chinese and Indonesian have a single form,
// so even 1 gives Other.
TEST(PluralRules, EachLanguageTakesItsFormForACount) {
  using fb::PluralForm;
  const struct {
    const char* language;
    long long count;
    PluralForm form;
  } cases[] = {
      {"en", 1, PluralForm::One},        {"en", 0, PluralForm::Other}, {"en", 21, PluralForm::Other},
      {"fr", 0, PluralForm::One},        {"fr", 2, PluralForm::Other}, {"pt-BR", 1, PluralForm::One},
      {"ru", 1, PluralForm::One},        {"ru", 21, PluralForm::One},  {"ru", 11, PluralForm::Many},
      {"ru", 3, PluralForm::Few},        {"ru", 13, PluralForm::Many}, {"ru", 24, PluralForm::Few},
      {"ru", 100, PluralForm::Many},     {"pl", 1, PluralForm::One},   {"pl", 21, PluralForm::Many},
      {"pl", 22, PluralForm::Few},       {"pl", 12, PluralForm::Many}, {"ja", 1, PluralForm::Other},
      {"zh-Hans", 1, PluralForm::Other}, {"tr", 1, PluralForm::One},   {"id", 1, PluralForm::Other},
      {"ko", 1, PluralForm::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fb::pluralFormFor(c.language, c.count), c.form) << c.language << " " << c.count;
  }
}

// Locales are tried in order and the first with a shipped language wins: "sv-SE" has none, so
// "ru-RU" decides. The encoding after the dot is ignored, and '_' works like '-'. A different
// region still matches, so "pt-PT" gets pt-BR and "zh-CN" gets zh-Hans. An empty list, "C" or no
// match at all ends in English.
TEST(LanguageChoice, TheSystemsLocalesPickAShippedLanguageOrEnglish) {
  const fb::Localization strings = shipped();
  const struct {
    std::vector<std::string> locales;
    const char* language;
  } cases[] = {
      {{}, "en"},
      {{"C"}, "en"},
      {{"de_DE.UTF-8"}, "de"},
      {{"fr-CA", "en-US"}, "fr"},
      {{"pt-PT"}, "pt-BR"},
      {{"pt_BR.UTF-8"}, "pt-BR"},
      {{"zh-CN"}, "zh-Hans"},
      {{"zh-Hans-CN"}, "zh-Hans"},
      {{"sv-SE", "ru-RU"}, "ru"},
      {{"sv-SE"}, "en"},
      {{"ja"}, "ja"},
      {{"ko_KR.UTF-8"}, "ko"},
  };
  for (const auto& c : cases) {
    if (!strings.findLanguage(c.language)) continue;  // a table not shipped yet
    // The list may be empty, and indexing it then would be undefined, hence the test before
    // locales[0].
    EXPECT_EQ(strings.matchLocales(c.locales), c.language) << (c.locales.empty() ? "" : c.locales[0]);
  }
}

}  // namespace
