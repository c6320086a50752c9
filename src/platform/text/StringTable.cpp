/*
 * Reads one language's texts from JSON, checks them while reading, and turns a key plus arguments
 * into finished text. load hands the file's bytes to parse, which stops at the first fault; format
 * then looks up the entry, picks a plural form and substitutes the arguments. Formatting leans on
 * what parse has checked, above all that every entry has an "other" form, so the two must change
 * together.
 */
#include "platform/text/StringTable.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/DataError.h"

namespace fb {
namespace {

bool nameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Reads one UTF-8 character at i and moves i past it; i must be below text.size(). The lead byte's
// high bits tell how many continuation bytes follow, each adding six bits: C3 A9 gives 3, then (3
// << 6) | 0x29 = 233, which is é. A sequence cut off by the end of the text stops there.
std::uint32_t decode(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char first = byte(i++);
  if (first < 0x80) return first;
  int extra = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : 0;
  std::uint32_t cp = extra == 1 ? first & 0x1F : extra == 2 ? first & 0x0F : first & 0x07;
  for (int k = 0; k < extra && i < text.size(); ++k) cp = (cp << 6) | (byte(i++) & 0x3F);
  return cp;
}

}  // namespace

// Names are added to out as they are found, so after false it still holds those before the fault.
// "{}", a nested brace and a character outside nameChar all fail.
bool placeholdersOf(std::string_view pattern, std::set<std::string>& out) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '}') return false;
    if (pattern[i] != '{') continue;
    std::size_t end = i + 1;
    while (end < pattern.size() && nameChar(pattern[end])) ++end;
    if (end == i + 1 || end >= pattern.size() || pattern[end] != '}') return false;
    out.emplace(pattern.substr(i + 1, end - i - 1));
    // Lands on the closing brace and the loop steps past it; otherwise the stray-brace test above
    // would reject it.
    i = end;
  }
  return true;
}

void fillPlaceholders(std::string_view pattern, std::span<const TextArg> args, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t open = pattern.find('{', i);
    // With no opening brace, close becomes npos too, so the one test below covers both cases and
    // copies the rest unchanged.
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    out.append(pattern.substr(i, open - i));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const TextArg* arg = nullptr;
    // No early exit: when two arguments share a name, the last one wins.
    for (const TextArg& a : args) {
      if (a.name == name) arg = &a;
    }
    if (arg) {
      out.append(arg->value);
    } else {
      out.append(pattern.substr(open, close - open + 1));
    }
    // Continues after the placeholder in the pattern, so braces inside a filled-in value are not
    // expanded again.
    i = close + 1;
  }
}

bool StringTable::load(const std::string& path, const std::string& displayPath, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = DataError{displayPath, "", "cannot open the file"}.text();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), displayPath, error);
}

bool StringTable::parse(std::string_view json, const std::string& displayPath, std::string& error) {
  const auto fail = [&](const std::string& place, const std::string& what) {
    error = DataError{displayPath, place, what}.text();
    return false;
  };
  // The old texts go before anything is checked, and entries are added one by one: after false the
  // table may be empty or hold only the texts before the fault.
  entries_.clear();
  // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
  // line turns into an error.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("", "expected a JSON object");
  if (!root.contains("language") || !root["language"].is_string()) return fail("language", "expected a language code");
  if (!root.contains("name") || !root["name"].is_string()) return fail("name", "expected the language's own name");
  if (!root.contains("strings") || !root["strings"].is_object()) return fail("strings", "expected an object of texts");
  language_ = root["language"].get<std::string>();
  nativeName_ = root["name"].get<std::string>();
  for (auto it = root["strings"].begin(); it != root["strings"].end(); ++it) {
    const std::string place = "strings." + it.key();
    Entry entry;
    std::set<std::string> names;
    if (it->is_string()) {
      entry.forms[static_cast<size_t>(PluralForm::Other)] = it->get<std::string>();
    } else if (it->is_object()) {
      entry.counted = true;
      for (auto form = it->begin(); form != it->end(); ++form) {
        PluralForm which;
        if (!pluralFormFromName(form.key(), which)) {
          return fail(place + "." + form.key(), "unknown plural form (one, few, many or other)");
        }
        if (!form->is_string()) return fail(place + "." + form.key(), "expected a text");
        entry.forms[static_cast<size_t>(which)] = form->get<std::string>();
      }
      // format dereferences this form without a check when the chosen one is absent.
      if (!entry.forms[static_cast<size_t>(PluralForm::Other)]) return fail(place, "a counted text needs \"other\"");
    } else {
      return fail(place, "expected a text, or an object of plural forms");
    }
    for (const auto& form : entry.forms) {
      if (form && !placeholdersOf(*form, names)) return fail(place, "braces must pair into {name} placeholders");
    }
    // names gathers over all forms, so "one" may leave out {count} as long as another form has it.
    if (entry.counted && !names.count("count")) return fail(place, "a counted text needs a {count} placeholder");
    entries_.emplace(it.key(), std::move(entry));
  }
  return true;
}

// The pointer leads into entries_, so the next parse invalidates it.
const StringTable::Entry* StringTable::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::keys() const {
  std::vector<std::string> out;
  for (const auto& [key, entry] : entries_) out.push_back(key);
  return out;
}

bool StringTable::format(std::string_view key, std::span<const TextArg> args, std::string& out) const {
  const Entry* entry = find(key);
  if (!entry) return false;
  PluralForm form = PluralForm::Other;
  if (entry->counted) {
    for (const TextArg& a : args) {
      long long n = 0;
      // A count that does not start with a number, or is too large for long long, leaves the form
      // at Other.
      if (a.name == "count" && std::from_chars(a.value.data(), a.value.data() + a.value.size(), n).ec == std::errc()) {
        form = pluralFormFor(language_, n);
      }
    }
  }
  // A form the language uses but the table left out falls back to "other".
  const std::optional<std::string>& chosen = entry->forms[static_cast<size_t>(form)];
  fillPlaceholders(chosen ? *chosen : *entry->forms[static_cast<size_t>(PluralForm::Other)], args, out);
  return true;
}

std::set<std::string> StringTable::placeholderNames(const Entry& entry) {
  std::set<std::string> names;
  for (const auto& form : entry.forms) {
    if (form) fb::placeholdersOf(*form, names);
  }
  return names;
}

// Adds to out without clearing it, so one set can gather several tables. Characters that only
// occur in argument values are not covered.
void StringTable::collectCodepoints(std::set<std::uint32_t>& out) const {
  out.insert(static_cast<std::uint32_t>(' '));
  for (const auto& [key, entry] : entries_) {
    for (const auto& form : entry.forms) {
      if (!form) continue;
      std::size_t i = 0;
      while (i < form->size()) out.insert(decode(*form, i));
    }
  }
  std::size_t i = 0;
  while (i < nativeName_.size()) out.insert(decode(nativeName_, i));
}

}  // namespace fb
