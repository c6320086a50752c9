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

  // The error lines found, in the order of the files; empty when everything is sound. Each
  // mistake is one line, of the file it is in, however many files name that file.
  std::vector<std::string> run();
  // The same for the named files only (relative to the data folder): a scene, an animation
  // controller, a template, or else a level (its spacing rules included, through the game's
  // rules, which decide how a level in none of the game's lists is measured).
  std::vector<std::string> runFiles(const std::vector<std::string>& files);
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
  // Checks one file by the folder it is in.
  void checkFile(const std::string& rel, std::vector<std::string>& errors);
  // Loads a template or level, adding its mistakes; false when it failed.
  bool loadTemplate(const std::string& rel, std::vector<std::string>& errors);
  // The lines the loaders noted since the last call, each once.
  void takeNoted(std::vector<std::string>& errors);
  // A line joins unless it says again what an earlier one said (a controller file's own
  // mistake, which the scene naming it said at its place).
  static void add(std::vector<std::string>& errors, const std::string& line);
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
