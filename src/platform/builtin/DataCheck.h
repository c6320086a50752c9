#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/text/StringCheck.h"

namespace fb {

class Engine;
class SceneObject;

// Loads and checks every data file of the game the way the game would: the build list,
// every scene, every template and level, every animation controller. Unlike a run, it goes
// on past a bad file, so one pass shows every mistake, each on its own line. The engine
// needs every component type registered that the files may name. Every level is also
// searched for coplanar pieces that would flicker (SurfaceCheck), and handed to the game's
// own rules when it gives them.
class DataCheck {
 public:
  explicit DataCheck(Engine& engine) : engine_(engine) {}

  // The error lines found, in the order of the files; empty when everything is sound.
  std::vector<std::string> run();
  int filesChecked() const { return files_; }

  // The game's checks of one loaded level (data/levels/..., its inert root), adding lines.
  using LevelRules = std::function<void(const std::string& rel, const SceneObject& root, std::vector<std::string>&)>;
  void setLevelRules(LevelRules rules) { levelRules_ = std::move(rules); }
  // The text keys the game's code shows, checked against the string tables like the data's.
  void setCodeKeys(std::vector<std::string> keys) { codeKeys_ = std::move(keys); }

 private:
  void checkScene(const std::string& rel, std::vector<std::string>& errors);
  void checkTemplate(const std::string& rel, std::vector<std::string>& errors);
  void checkLevel(const std::string& rel, std::vector<std::string>& errors);
  void checkAnimation(const std::string& rel, std::vector<std::string>& errors);
  void collectKeys(const std::string& rel, std::vector<std::string>& errors);
  void checkStrings(std::vector<std::string>& errors);
  // Every .json file under data/DIR, relative to the data folder, in a fixed order.
  std::vector<std::string> filesUnder(const std::string& dir) const;

  Engine& engine_;
  int files_ = 0;
  LevelRules levelRules_;
  std::vector<std::string> codeKeys_;
  std::vector<KeyUse> keyUses_;
};

}  // namespace fb
