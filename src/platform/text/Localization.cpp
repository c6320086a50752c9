/*
 * Loads a list of languages with one string table each and answers text lookups from the chosen
 * table, then from English. load() fills languages_ and tables_ in step, so an index into one fits
 * the other, and leaves English chosen; setLanguage() then moves currentTable_ and raises
 * revision_. matchLocales() turns locale names, such as those desktopLocales() reads from the
 * environment, into a language code that setLanguage() can take.
 */
#include "platform/text/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/DataError.h"

namespace fb {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower() is undefined for negative values other than EOF, which bytes above 0x7F become where
  // char is signed; hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "de_DE.UTF-8@euro" and "de-DE" both become "de-de"; "C" and "POSIX" say nothing.
std::string normalised(std::string_view locale) {
  std::string s;
  for (char c : locale) {
    if (c == '.' || c == '@') break;
    s.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // "C.UTF-8" has been cut to "c" by now, so it too becomes empty, and matchLocales() skips it.
  if (s == "c" || s == "posix") s.clear();
  return s;
}

// "zh-hans-cn" gives "zh". Without a hyphen find() returns npos and substr() keeps the whole tag.
std::string primary(std::string_view tag) { return std::string(tag.substr(0, tag.find('-'))); }

}  // namespace

bool Localization::load(const std::string& folder, const std::string& displayFolder, std::string& error) {
  languages_.clear();
  tables_.clear();
  // It pointed into the tables just freed.
  currentTable_ = nullptr;
  const std::string listDisplay = displayFolder + "/languages.json";
  std::ifstream in(folder + "/languages.json", std::ios::binary);
  if (!in) {
    error = DataError{listDisplay, "", "cannot open the file"}.text();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: bad JSON comes back as a discarded value and is
  // reported as an error text like the other faults.
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("languages") || !root["languages"].is_array()) {
    error = DataError{listDisplay, "", "expected an object with a \"languages\" array"}.text();
    return false;
  }
  const nlohmann::json& list = root["languages"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string place = "languages[" + std::to_string(i) + "]";
    const nlohmann::json& item = list[i];
    if (!item.is_object() || !item.contains("code") || !item["code"].is_string() || !item.contains("id") ||
        !item["id"].is_number_integer()) {
      error = DataError{listDisplay, place, "expected {\"code\": \"de\", \"id\": 5}"}.text();
      return false;
    }
    LanguageInfo info;
    info.code = item["code"].get<std::string>();
    info.id = item["id"].get<int>();
    // Compared with the entries accepted so far. Both must be unique because the lookups return
    // the first match and would never reach a second.
    if (findLanguage(info.code) || findLanguageById(info.id)) {
      error = DataError{listDisplay, place, "the code or the id is listed twice"}.text();
      return false;
    }
    auto table = std::make_unique<StringTable>();
    const std::string file = info.code + ".json";
    if (!table->load(folder + "/" + file, displayFolder + "/" + file, error)) return false;
    // Each table states its own language, so a copy of de.json saved as fr.json is refused here.
    if (table->language() != info.code) {
      error = DataError{displayFolder + "/" + file, "language", "expected \"" + info.code + "\""}.text();
      return false;
    }
    info.nativeName = table->nativeName();
    // Both lists grow only after the entry has passed its checks, which keeps them parallel.
    languages_.push_back(std::move(info));
    tables_.push_back(std::move(table));
  }
  // english() dereferences its table without a test, so a load may not succeed without one.
  if (!findLanguage(kEnglish)) {
    error = DataError{listDisplay, "languages", "English (\"en\") must be listed: it backs every other table"}.text();
    return false;
  }
  currentTable_ = table(kEnglish);
  current_ = kEnglish;
  return true;
}

const LanguageInfo* Localization::findLanguage(std::string_view code) const {
  for (const LanguageInfo& l : languages_) {
    if (l.code == code) return &l;
  }
  return nullptr;
}

const LanguageInfo* Localization::findLanguageById(int id) const {
  for (const LanguageInfo& l : languages_) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

const StringTable* Localization::table(std::string_view code) const {
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].code == code) return tables_[i].get();
  }
  return nullptr;
}

bool Localization::setLanguage(std::string_view code) {
  const StringTable* chosen = table(code);
  if (!chosen) return false;
  // Choosing the current language again succeeds but leaves revision_ alone, so labels are not
  // taken for stale.
  if (chosen == currentTable_) return true;
  currentTable_ = chosen;
  current_.assign(code.data(), code.size());
  ++revision_;
  return true;
}

std::string Localization::matchLocales(std::span<const std::string> preferred) const {
  // Each wish is tried in full, exact tag first and then language alone, before the next one. With
  // "de" and "pt-BR" shipped, the wishes "pt-PT", "de" give "pt-BR": the first wish's language
  // beats an exact match of the second.
  for (const std::string& wanted : preferred) {
    const std::string tag = normalised(wanted);
    if (tag.empty()) continue;
    for (const LanguageInfo& l : languages_) {
      // Compared in lower case, as normalised() leaves the tag, but returned in the list's own
      // spelling, which setLanguage() needs.
      if (lower(l.code) == tag) return l.code;
    }
    // Another region or script of a language we ship: its one table (Chinese of any region
    // reads our Simplified table rather than fall to English).
    for (const LanguageInfo& l : languages_) {
      if (primary(lower(l.code)) == primary(tag)) return l.code;
    }
  }
  return findLanguage(kEnglish) ? kEnglish : (languages_.empty() ? kEnglish : languages_.front().code);
}

std::vector<std::string> Localization::desktopLocales() {
  std::vector<std::string> out;
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // Empty entries are skipped: ":de::fr" gives "de" and "fr".
      if (colon != 0) out.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) {
      out.emplace_back(value);
      // The first one set is the one that rules.
      break;
    }
  }
  return out;
}

// Asks English alone, so a key that only the chosen language's table holds counts as absent.
bool Localization::has(std::string_view key) const { return table(kEnglish) && table(kEnglish)->find(key); }

void Localization::format(std::string_view key, std::span<const TextArg> args, std::string& out) const {
  // A false from one table passes the key on to the next; if both refuse it, the key itself
  // becomes the text.
  if (currentTable_ && currentTable_->format(key, args, out)) return;
  if (const StringTable* english = table(kEnglish); english && english->format(key, args, out)) return;
  out.assign(key);
}

std::string Localization::text(std::string_view key) const {
  std::string out;
  format(key, {}, out);
  return out;
}

std::set<std::uint32_t> Localization::codepointsInUse() const {
  std::set<std::uint32_t> out;
  if (currentTable_) currentTable_->collectCodepoints(out);
  for (const LanguageInfo& l : languages_) {
    std::string_view name = l.nativeName;
    std::size_t i = 0;
    while (i < name.size()) {
      const unsigned char first = static_cast<unsigned char>(name[i++]);
      std::uint32_t cp = first;
      // In UTF-8 the lead byte tells how many continuation bytes follow: none below 0x80, one
      // after 110xxxxx, two after 1110xxxx, otherwise three.
      int extra = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : 3;
      // Strips the length marker and keeps 5, 4 or 3 bits of the lead byte. For the bytes C3 A9
      // that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
      if (extra) cp = first & (0x3F >> extra);
      // The test against name.size() keeps a sequence cut off at the end from being read past the
      // string.
      for (int k = 0; k < extra && i < name.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(name[i++]) & 0x3F);
      out.insert(cp);
    }
  }
  return out;
}

}  // namespace fb
