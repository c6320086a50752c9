#include "platform/builtin/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/anim/AnimationData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/builtin/SurfaceCheck.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/PictureBorders.h"

namespace fb {

namespace {

namespace fs = std::filesystem;

// Every .json entry under folder, following links to folders (the build's data folder links
// to the sources' folders) but entering each real folder once, so that a link back up the
// tree cannot make the walk endless. A name that ends in .json and is not a folder is
// listed even when it cannot be opened (a broken link, a loop of links): the loader then
// says why, as the game would.
void walk(const fs::path& root, const fs::path& folder, std::set<fs::path>& entered, std::vector<std::string>& out) {
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  if (ec || !entered.insert(real).second) return;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    std::error_code kind;
    if (fs::is_directory(entry, kind)) {
      walk(root, entry, entered, out);
    } else if (entry.extension() == ".json") {
      out.push_back(entry.lexically_relative(root).generic_string());
    }
  }
}

// The build list names each scene by its file in scenes/: a scene's name is its path there.
std::string sceneName(const std::string& rel) {
  const std::string prefix = "scenes/";
  const std::string suffix = ".json";
  return rel.substr(prefix.size(), rel.size() - prefix.size() - suffix.size());
}

}  // namespace

std::vector<std::string> DataCheck::filesUnder(const std::string& dir) const {
  std::vector<std::string> out;
  const fs::path root(engine_.dataPath(""));
  // The data folder itself counts as entered: a link up to it is a loop.
  std::error_code ec;
  std::set<fs::path> entered{fs::canonical(root, ec)};
  walk(root, root / dir, entered, out);
  std::sort(out.begin(), out.end());
  return out;
}

void DataCheck::add(std::vector<std::string>& errors, const std::string& line) {
  for (const std::string& said : errors) {
    if (said == line) return;
    if (said.size() >= line.size() + 2 && said.compare(said.size() - line.size(), line.size(), line) == 0 &&
        said.compare(said.size() - line.size() - 2, 2, ": ") == 0)
      return;
  }
  errors.push_back(line);
}

void DataCheck::takeNoted(std::vector<std::string>& errors) {
  for (const std::string& line : engine_.takeDataErrors()) add(errors, line);
}

void DataCheck::checkScene(const std::string& rel, std::vector<std::string>& errors) {
  std::string error;
  takeNoted(errors);
  auto data = SceneData::parse(engine_.dataPath(rel), "data/" + rel, error);
  std::vector<SceneObject*> roots;
  // Built into a scene of its own and never brought to life: nothing of it runs.
  // Under its own name, so that it stands where the build list puts it, as in a run.
  if (data && data->build(engine_, engine_.startEmptyScene(sceneName(rel)), roots, error)) return;
  const size_t before = errors.size();
  takeNoted(errors);
  // A scene that fails only on a template's mistakes, said by that file's lines already.
  if (errors.size() == before && !data) add(errors, error);
}

bool DataCheck::loadTemplate(const std::string& rel, std::vector<std::string>& errors) {
  std::string error;
  takeNoted(errors);
  if (engine_.loadPrefab(rel, error)) return true;
  const size_t before = errors.size();
  takeNoted(errors);
  // One that cannot be opened notes nothing: the file that names it would say so at its
  // place, and here no file names it.
  if (errors.size() == before && !engine_.failedOnItsOwn(rel)) add(errors, error);
  return false;
}

void DataCheck::checkTemplate(const std::string& rel, std::vector<std::string>& errors) { loadTemplate(rel, errors); }

void DataCheck::checkLevel(const std::string& rel, std::vector<std::string>& errors) {
  if (!loadTemplate(rel, errors)) return;
  const Prefab level = engine_.prefab(rel);
  SurfaceCheck::run(*level.root, "data/" + rel, errors);
  if (levelRules_) levelRules_(rel, *level.root, errors);
  // The rules may build the scenes that list the levels, whose mistakes were counted already.
  engine_.takeDataErrors();
}

void DataCheck::checkAnimation(const std::string& rel, std::vector<std::string>& errors) {
  std::string error;
  AnimatorController controller;
  if (!AnimationData::load(engine_.dataPath(rel), "data/" + rel, controller, error)) add(errors, error);
}

void DataCheck::checkFile(const std::string& rel, std::vector<std::string>& errors) {
  ++files_;
  const auto in = [&](const char* folder) { return rel.rfind(folder, 0) == 0; };
  if (in("scenes/")) {
    checkScene(rel, errors);
  } else if (in("animations/")) {
    checkAnimation(rel, errors);
  } else if (in("templates/")) {
    checkTemplate(rel, errors);
  } else {
    checkLevel(rel, errors);
  }
}

std::vector<std::string> DataCheck::runFiles(const std::vector<std::string>& files) {
  std::vector<std::string> errors;
  files_ = 0;
  engine_.takeDataErrors();
  // The levels name the scenes' types and the build list's scenes as a run has them.
  if (!engine_.loadBuildList()) add(errors, engine_.fatalError());
  for (const std::string& rel : files) checkFile(rel, errors);
  return errors;
}

void DataCheck::collectKeys(const std::string& rel, std::vector<std::string>& errors) {
  std::ifstream in(engine_.dataPath(rel), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  // A file that is not JSON has been reported by its own check already.
  StringCheck::keysUsedIn(text.str(), "data/" + rel, keyUses_, error);
}

void DataCheck::checkStrings(std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::exists(engine_.dataPath("strings/languages.json"), ec)) return;
  files_ += 1 + static_cast<int>(engine_.localization().languages().size());
  // A table that failed to load stopped the engine with its line.
  if (!engine_.localization().loaded()) {
    errors.push_back(engine_.fatalError());
    return;
  }
  for (const std::string& key : codeKeys_) keyUses_.push_back({key, "the game's code", ""});
  StringCheck::run(engine_.localization(), keyUses_, errors);
}

std::vector<std::string> DataCheck::run() {
  std::vector<std::string> errors;
  keyUses_.clear();
  files_ = 1;
  engine_.takeDataErrors();
  if (!engine_.loadBuildList()) errors.push_back(engine_.fatalError());
  for (const std::string& rel : filesUnder("scenes")) {
    ++files_;
    checkScene(rel, errors);
    collectKeys(rel, errors);
  }
  for (const std::string& rel : filesUnder("templates")) {
    ++files_;
    checkTemplate(rel, errors);
    collectKeys(rel, errors);
  }
  for (const std::string& rel : filesUnder("levels")) {
    ++files_;
    checkLevel(rel, errors);
  }

  for (const std::string& rel : filesUnder("animations")) {
    ++files_;
    checkAnimation(rel, errors);
  }
  // The picture catalog's own file; the pictures themselves are checked as they are drawn.
  const std::string borders = engine_.dataPath("pictures/pictures.json");
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::path(borders), ec)) {
    ++files_;
    PictureBorders file;
    std::string error;
    if (!file.load(borders, "data/pictures/pictures.json", error)) errors.push_back(error);
  }
  checkStrings(errors);
  return errors;
}

}  // namespace fb
