#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/StringTable.h"

namespace fb {

// One language the game ships: its code (a BCP 47 tag), the number it is stored under in the
// settings ("Language"), which never changes once released, and its name in itself.
struct LanguageInfo {
  std::string code;
  int id = 0;
  std::string nativeName;
};

// The game's texts in every language it ships, and the one chosen. Texts are looked up in
// the chosen language, then in English, then shown as their key, so that a gap shows rather
// than hides. The list and its order (the settings row's) come from data/strings/languages.json.
class Localization {
 public:
  static constexpr const char* kEnglish = "en";
  // The settings key that holds the chosen language's id; absent until the player chooses,
  // so that the game follows the system's language until then.
  static constexpr const char* kSettingKey = "Language";

  // Reads languages.json and every table it lists from `folder`; false with a DataError line.
  bool load(const std::string& folder, const std::string& displayFolder, std::string& error);
  bool loaded() const { return !tables_.empty(); }

  const std::vector<LanguageInfo>& languages() const { return languages_; }
  const LanguageInfo* findLanguage(std::string_view code) const;
  const LanguageInfo* findLanguageById(int id) const;
  const std::string& language() const { return current_; }
  // False (and nothing changes) for a language we do not ship.
  bool setLanguage(std::string_view code);
  // Grows by one at every change of language, so that a label can tell it is stale.
  std::uint64_t revision() const { return revision_; }

  // The shipped language that best serves a list of preferred locales, most wanted first:
  // POSIX forms ("de_DE.UTF-8") or BCP 47 tags ("pt-BR", "zh-Hans-CN"). A region we do not ship
  // takes its language's table; nothing that matches takes English.
  std::string matchLocales(std::span<const std::string> preferred) const;
  // The locales the desktop asks for: LANGUAGE (a list), then LC_ALL, LC_MESSAGES, LANG.
  static std::vector<std::string> desktopLocales();

  bool has(std::string_view key) const;
  void format(std::string_view key, std::span<const TextArg> args, std::string& out) const;
  std::string text(std::string_view key) const;

  const StringTable* table(std::string_view code) const;
  const StringTable& english() const { return *table(kEnglish); }
  // Every character the chosen language's texts use, and those of every language's own name
  // (the settings row names each language in itself).
  std::set<std::uint32_t> codepointsInUse() const;

 private:
  std::vector<LanguageInfo> languages_;
  std::vector<std::unique_ptr<StringTable>> tables_;  // parallel to languages_
  const StringTable* currentTable_ = nullptr;
  std::string current_ = kEnglish;
  std::uint64_t revision_ = 1;
};

}  // namespace fb
