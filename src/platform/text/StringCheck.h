#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Localization.h"

namespace fb {

// Where a text key is used: a label or a shop item in a data file (the file and the place in
// it), or the game's code (where names the code).
struct KeyUse {
  std::string key;
  std::string where;
  std::string place;
};

// The string tables against what uses them, every fault on its own DataError line:
// - every key in use exists in every language's table;
// - every table has exactly English's keys (a key no one uses is an error: it would be
//   translated for nothing, or it is a typo of one that is used);
// - every text has English's placeholders, and a counted text in every table is counted,
//   with each plural form its language uses.
class StringCheck {
 public:
  // The keys a scene or template file names: "key" of each Text, "nameKey" of each item.
  static bool keysUsedIn(std::string_view json, const std::string& displayPath, std::vector<KeyUse>& out,
                         std::string& error);
  static void run(const Localization& strings, const std::vector<KeyUse>& uses, std::vector<std::string>& errors);
};

}  // namespace fb
