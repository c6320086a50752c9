#pragma once

#include <string_view>

namespace fb {

// The plural categories a string table may give a counted text; a language uses some of
// them, and "other" is always there.
enum class PluralForm { One, Few, Many, Other };

// Which form of a counted text a language takes for a whole number, by the common plural
// rules of each language we ship (a language we do not know takes "other" for every count,
// as languages without plurals do).
PluralForm pluralFormFor(std::string_view language, long long count);
// "one", "few", "many", "other".
std::string_view pluralFormName(PluralForm form);
bool pluralFormFromName(std::string_view name, PluralForm& out);

}  // namespace fb
