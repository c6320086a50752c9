#include "platform/text/PluralRules.h"

#include <array>

namespace fb {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Russian and its neighbours: 1, 21, 31 take "one"; 2-4, 22-24 "few"; the rest "many".
PluralForm eastSlavic(long long n) {
  const long long mod10 = n % 10;
  const long long mod100 = n % 100;
  if (mod10 == 1 && mod100 != 11) return PluralForm::One;
  if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralForm::Few;
  return PluralForm::Many;
}

// Polish: only 1 takes "one"; 2-4, 22-24 "few" (not 12-14); the rest "many".
PluralForm polish(long long n) {
  if (n == 1) return PluralForm::One;
  const long long mod10 = n % 10;
  const long long mod100 = n % 100;
  if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralForm::Few;
  return PluralForm::Many;
}

}  // namespace

PluralForm pluralFormFor(std::string_view language, long long count) {
  const long long n = count < 0 ? -count : count;
  if (startsWith(language, "ru") || startsWith(language, "uk")) return eastSlavic(n);
  if (startsWith(language, "pl")) return polish(n);
  // Japanese, Chinese, Korean and Indonesian do not inflect for number.
  if (startsWith(language, "ja") || startsWith(language, "zh") || startsWith(language, "ko") ||
      startsWith(language, "id")) {
    return PluralForm::Other;
  }
  // French and Brazilian Portuguese count 0 with 1.
  if (startsWith(language, "fr") || language == "pt-BR") return n <= 1 ? PluralForm::One : PluralForm::Other;
  // English, German, Spanish, Italian, Turkish, European Portuguese: 1 alone is singular.
  if (startsWith(language, "en") || startsWith(language, "de") || startsWith(language, "es") ||
      startsWith(language, "it") || startsWith(language, "tr") || startsWith(language, "pt")) {
    return n == 1 ? PluralForm::One : PluralForm::Other;
  }
  return PluralForm::Other;
}

std::string_view pluralFormName(PluralForm form) {
  static constexpr std::array<std::string_view, 4> kNames = {"one", "few", "many", "other"};
  return kNames[static_cast<size_t>(form)];
}

bool pluralFormFromName(std::string_view name, PluralForm& out) {
  for (PluralForm f : {PluralForm::One, PluralForm::Few, PluralForm::Many, PluralForm::Other}) {
    if (pluralFormName(f) == name) {
      out = f;
      return true;
    }
  }
  return false;
}

}  // namespace fb
