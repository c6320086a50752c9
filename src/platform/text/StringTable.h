#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/PluralRules.h"

namespace fb {

// A value given to a text's placeholder: "{name}" in the table becomes `value`. A text with
// plural forms picks its form by the placeholder "count", read as a whole number.
struct TextArg {
  std::string name;
  std::string value;
};

// The texts of one language by key, from one file of data/strings:
//   { "language": "de", "name": "Deutsch", "strings": { "home.play": "SPIELEN",
//     "chest.more_keys": { "one": "+{count} SCHLÜSSEL", "other": "+{count} SCHLÜSSEL" } } }
// "name" is the language named in itself, as the settings row shows it. A counted text gives
// each plural form its language uses; "other" is always required.
class StringTable {
 public:
  struct Entry {
    // Indexed by PluralForm; a text without plural forms has only "other".
    std::array<std::optional<std::string>, 4> forms;
    bool counted = false;
  };

  // False with a DataError line naming the file and the place.
  bool load(const std::string& path, const std::string& displayPath, std::string& error);
  bool parse(std::string_view json, const std::string& displayPath, std::string& error);

  const std::string& language() const { return language_; }
  const std::string& nativeName() const { return nativeName_; }
  const Entry* find(std::string_view key) const;
  std::vector<std::string> keys() const;
  const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

  // The text of `key` with its placeholders filled; false when the table has no such key.
  bool format(std::string_view key, std::span<const TextArg> args, std::string& out) const;
  // Every placeholder name used by the key's forms.
  static std::set<std::string> placeholderNames(const Entry& entry);
  // Every character (as codepoints) of every text, for the font atlas.
  void collectCodepoints(std::set<std::uint32_t>& out) const;

 private:
  std::string language_;
  std::string nativeName_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Fills the placeholders of `pattern` from `args`; a placeholder without a value stays as
// written, so that a fault shows on screen instead of hiding.
void fillPlaceholders(std::string_view pattern, std::span<const TextArg> args, std::string& out);
// False when the braces of `pattern` do not pair into "{name}" placeholders.
bool placeholdersOf(std::string_view pattern, std::set<std::string>& out);

}  // namespace fb
