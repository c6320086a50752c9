#include "platform/data/BuildList.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/DataError.h"

namespace fb {

bool BuildList::load(const std::string& fullPath, const std::string& displayPath, std::vector<std::string>& names,
                     std::string& error) {
  std::ifstream in(fullPath);
  if (!in) {
    error = DataError{displayPath, "", "cannot open the file"}.text();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    error = DataError{displayPath, "", "expected an array of scene names"}.text();
    return false;
  }
  names.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) {
      error = DataError{displayPath, "[" + std::to_string(i) + "]", "expected a scene name"}.text();
      return false;
    }
    names.push_back(j[i].get<std::string>());
  }
  return true;
}

}  // namespace fb
