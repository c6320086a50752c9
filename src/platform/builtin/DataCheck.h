#pragma once
#include <string>
#include <vector>

#include "platform/EngineInternal.h"

namespace fb {

class Engine;

// Loads and checks every data file of the game the way the game would: the build list,
// every scene, every template and level, every animation controller. Unlike a run, it goes
// on past a bad file, so one pass shows every mistake, each on its own line. The engine
// needs every component type registered that the files may name.
class DataCheck {
 public:
  explicit DataCheck(Engine& engine) : engine_(engine) {}

  // The error lines found, in the order of the files; empty when everything is sound.
  std::vector<std::string> run();
  int filesChecked() const { return files_; }

 private:
  void checkScene(const std::string& rel, std::vector<std::string>& errors);
  void checkTemplate(const std::string& rel, std::vector<std::string>& errors);
  void checkAnimation(const std::string& rel, std::vector<std::string>& errors);
  // Every .json file under data/DIR, relative to the data folder, in a fixed order.
  std::vector<std::string> filesUnder(const std::string& dir) const;

  Engine& engine_;
  int files_ = 0;
};

}  // namespace fb
