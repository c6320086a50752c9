#pragma once
// The game's own lists of levels, read from the game scene's level manager, so that a level
// joins every test that walks the levels by being in the game's list and nowhere else.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

struct ShippedLevels {
  std::vector<std::string> regular;  // in playing order, as "levels/level_01.json"
  std::vector<std::string> bonus;
  std::vector<std::string> all() const {
    std::vector<std::string> out = regular;
    out.insert(out.end(), bonus.begin(), bonus.end());
    return out;
  }
};

// "levels/level_07.json" -> "level_07", for test names and messages.
inline std::string levelName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.rfind(".json");
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
}

inline ShippedLevels shippedLevels() {
  ShippedLevels out;
  std::ifstream in(std::string(FROSTBEAM_TEST_DIR) + "/../data/scenes/Game.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) return out;
  for (const auto& object : scene.value("objects", nlohmann::json::array()))
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component.value("type", "") != "LevelManager") continue;
      for (const auto& level : component.value("levels", nlohmann::json::array()))
        out.regular.push_back(level.value("template", ""));
      for (const auto& level : component.value("bonusLevels", nlohmann::json::array()))
        out.bonus.push_back(level.value("template", ""));
    }
  return out;
}

}  // namespace testsupport
