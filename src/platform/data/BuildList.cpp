#include "platform/data/BuildList.h"

#include <nlohmann/json.hpp>

#include "platform/data/DataPath.h"
#include "platform/services/DataError.h"
#include "platform/services/RegularFile.h"

namespace fb {

bool BuildList::load(const std::string& fullPath, const std::string& displayPath, std::vector<std::string>& names,
                     std::string& error) {
  std::string text, what;
  if (!RegularFile::read(fullPath, RegularFile::kMaxDataBytes, text, what)) {
    error = DataError{displayPath, "", what}.text();
    return false;
  }
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    error = DataError{displayPath, "", "expected an array of scene names"}.text();
    return false;
  }
  // The game starts with the first scene: a list without one has nothing to start.
  if (j.empty()) {
    error = DataError{displayPath, "", "expected at least one scene"}.text();
    return false;
  }
  names.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    std::string place = "[";
    place += std::to_string(i);
    place += ']';
    if (!j[i].is_string() || !DataPath::isSceneName(j[i].get<std::string>())) {
      error = DataError{displayPath, place, "expected a scene name"}.text();
      return false;
    }
    const std::string name = j[i].get<std::string>();
    // A scene is found by its name: a second entry could never be loaded by its index.
    for (size_t k = 0; k < names.size(); ++k) {
      if (names[k] != name) continue;
      std::string listed = "scene \"" + name + "\" is listed already at [";
      listed += std::to_string(k);
      listed += ']';
      error = DataError{displayPath, place, listed}.text();
      return false;
    }
    names.push_back(name);
  }
  return true;
}

}  // namespace fb
