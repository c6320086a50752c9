/*
 * Checks the string tables against the data that uses them and against English. keysUsedIn()
 * appends the text keys of one JSON document to a list, so calls for several documents can share
 * it. run() then reports used keys that a language lacks, and after that goes through each table
 * entry by entry. The list must be complete before run(), because an English key not on it is
 * reported as unused.
 */
#include "platform/text/StringCheck.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/services/DataError.h"

namespace fb {
namespace {

// Goes down through objects and arrays, building in `place` the path to each value, such as
// "objects[2].label.key"; `where` is passed on unchanged. The root's place is empty, which is why
// the dot is left out there.
void walk(const nlohmann::json& j, const std::string& place, const std::string& where, std::vector<KeyUse>& out) {
  if (j.is_object()) {
    const bool isText = j.contains("type") && j["type"] == "Text";
    // "key" counts only in an object whose type is "Text", and an empty one names no text.
    // "nameKey" below counts in an object of any type.
    if (isText && j.contains("key") && j["key"].is_string() && !j["key"].get<std::string>().empty()) {
      out.push_back({j["key"].get<std::string>(), where, place + (place.empty() ? "" : ".") + "key"});
    }
    if (j.contains("nameKey") && j["nameKey"].is_string()) {
      out.push_back({j["nameKey"].get<std::string>(), where, place + (place.empty() ? "" : ".") + "nameKey"});
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it->is_structured()) walk(*it, place + (place.empty() ? "" : ".") + it.key(), where, out);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) walk(j[i], place + "[" + std::to_string(i) + "]", where, out);
  }
}

// The plural forms a language's counted texts must give (each one its numbers can take).
std::vector<PluralForm> formsUsedBy(std::string_view language) {
  std::set<PluralForm> forms;
  // The rules look at the number itself only to tell 0 and 1 apart from the rest, and otherwise at
  // its last two digits, so 0 to 199 meets every form. Russian yields one, few and many, so its
  // tables need not give "other"; English yields one and other.
  for (long long n = 0; n < 200; ++n) forms.insert(pluralFormFor(language, n));
  return {forms.begin(), forms.end()};
}

// "count" and "name" become "{count}, {name}"; an empty set becomes "none", so the message never
// has a gap.
std::string names(const std::set<std::string>& set) {
  std::string out;
  for (const std::string& n : set) out += (out.empty() ? "{" : ", {") + n + "}";
  return out.empty() ? "none" : out;
}

}  // namespace

bool StringCheck::keysUsedIn(std::string_view json, const std::string& displayPath, std::vector<KeyUse>& out,
                             std::string& error) {
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  // Returns before the walk, so `out` keeps just what earlier calls put there.
  if (root.is_discarded()) {
    error = DataError{displayPath, "", "not valid JSON"}.text();
    return false;
  }
  walk(root, "", displayPath, out);
  return true;
}

void StringCheck::run(const Localization& strings, const std::vector<KeyUse>& uses, std::vector<std::string>& errors) {
  // english() below dereferences English's table, which does not exist before a load.
  if (!strings.loaded()) return;
  const StringTable& english = strings.english();
  std::set<std::string> used;
  for (const KeyUse& use : uses) {
    // Noted even if a table lacks the key, since this set serves only the search for unused keys.
    used.insert(use.key);
    for (const LanguageInfo& language : strings.languages()) {
      // The code comes from the loaded list, and load() adds a table with each entry, so table()
      // is not null here.
      if (!strings.table(language.code)->find(use.key)) {
        errors.push_back(
            DataError{use.where, use.place, "no text \"" + use.key + "\" in data/strings/" + language.code + ".json"}
                .text());
      }
    }
  }
  for (const LanguageInfo& language : strings.languages()) {
    const StringTable& table = *strings.table(language.code);
    const std::string file = "data/strings/" + language.code + ".json";
    const std::vector<PluralForm> forms = formsUsedBy(language.code);
    for (const auto& [key, entry] : table.entries()) {
      const std::string place = "strings." + key;
      const StringTable::Entry* base = english.find(key);
      if (!base) {
        errors.push_back(DataError{file, place, "not a key of English's table"}.text());
        // The remaining checks compare with English's entry, and there is none.
        continue;
      }
      // Asked only on English's turn; otherwise an unused key would be reported once for every
      // language that has it.
      if (&table == &english && !used.count(key)) {
        errors.push_back(DataError{file, place, "no scene, template or code uses this key"}.text());
      }
      const std::set<std::string> want = StringTable::placeholderNames(*base);
      const std::set<std::string> have = StringTable::placeholderNames(entry);
      // Sets are compared, so a translation may reorder or repeat placeholders but not drop or add
      // one.
      if (want != have) {
        errors.push_back(DataError{file, place, "placeholders " + names(have) + ", English has " + names(want)}.text());
      }
      if (base->counted != entry.counted) {
        errors.push_back(DataError{file, place,
                                   base->counted ? "English counts this text: give its plural forms"
                                                 : "English does not count this text: give one text"}
                             .text());
        // One text and a set of plural forms cannot be compared further, and listing missing forms
        // would only repeat the same fault.
        continue;
      }
      if (!entry.counted) continue;
      for (PluralForm form : forms) {
        // The enum's value is the slot's index. Only forms that the language's numbers can take
        // are asked for, so a spare one is not reported.
        if (!entry.forms[static_cast<size_t>(form)]) {
          errors.push_back(
              DataError{file, place, "the language needs the plural form \"" + std::string(pluralFormName(form)) + "\""}
                  .text());
        }
      }
    }
  }
}

}  // namespace fb
