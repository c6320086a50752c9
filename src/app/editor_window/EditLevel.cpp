#include "app/editor_window/EditLevel.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/CommandLine.h"
#include "app/editor/EngineEditorLoader.h"
#include "app/editor_window/EditorWindow.h"
#include "platform/loop/Engine.h"
#include "tools/editor/LevelEditor.h"

namespace {

namespace fs = std::filesystem;

// The track a new level starts from: ground, the meadow's tiles and the finish line, room
// for a dozen hazards within the 200 to 320 the level-design doc asks for, nothing on it yet.
std::string newLevelText(const std::string& name) {
  std::string text = "{ \"objects\": [\n";
  text += "  {\"id\": \"level\", \"name\": \"" + name + "\"},\n";
  text +=
      "  {\"id\": \"ground\", \"name\": \"Ground\", \"parent\": \"level\", \"tag\": \"Ground\", "
      "\"position\": [0, -0.5, 135], \"scale\": [6, 1, 290], \"components\": [{\"type\": \"BoxCollider\"}]},\n";
  for (int z = 0; z <= 260; z += 20) {
    text += "  {\"template\": \"templates/track/meadow.json\", \"parent\": \"level\", \"position\": [0, 0, " +
            std::to_string(z) + "]},\n";
  }
  text += "  {\"template\": \"templates/finish_line.json\", \"parent\": \"level\", \"position\": [0, 0, 258]}\n";
  text += "] }\n";
  return text;
}

// LEVEL is a file (any path ending in .json) or a name in data/levels.
std::string levelFile(const fb::Engine& engine, const std::string& given) {
  const bool isPath = given.size() > 5 && given.compare(given.size() - 5, 5, ".json") == 0;
  if (isPath) return given;
  return engine.dataPath("levels/" + given + ".json");
}

// What the game loads the level as: its path under the data folder when it lies in it,
// else a name of its own in data/levels (the game never reads that file: the editor hands
// it the text).
std::string templatePath(const fb::Engine& engine, const std::string& file) {
  std::error_code ec;
  const fs::path data = fs::weakly_canonical(engine.dataPath(""), ec);
  const fs::path level = fs::weakly_canonical(fs::absolute(file, ec), ec);
  const fs::path inside = level.lexically_relative(data);
  if (!inside.empty() && *inside.begin() != ".." && !inside.is_absolute()) return inside.generic_string();
  return "levels/editing/" + level.filename().string();
}

}  // namespace

int editLevel(fb::Engine& engine, const CommandLine& options, fb::InputScript* script,
              const std::function<void(fb::Engine&)>& beforePlayFrame,
              const std::function<bool(const std::string&)>& firstLevel) {
  const std::string file = levelFile(engine, options.edit);
  EngineEditorLoader loader(engine);
  LevelEditor editor(loader);
  std::string openError;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    const std::string stem = fs::path(file).stem().string();
    if (!editor.openText(newLevelText(stem), file, openError)) {
      std::cerr << openError << "\n";
      return 2;
    }
    std::cout << "frostbeam: --edit: " << file << " is a new level; Ctrl+S writes it\n";
  } else if (!editor.open(file, openError)) {
    // The window opens all the same, with the error in it: the designer mends the file and
    // reloads.
    std::cerr << openError << "\n";
  }
  const std::string levelTemplate = templatePath(engine, file);
  // Level 1 and the next of the playing order keep hazards further apart than the rest: the
  // editor checks the rules the game's list holds this file to.
  if (firstLevel) editor.setFirstLevel(firstLevel(levelTemplate));
  EditorWindow window(engine, options, script, editor, file, levelTemplate, openError);
  window.setBeforePlayFrame(beforePlayFrame);
  std::string error;
  if (!window.start(error)) {
    std::cerr << error << "\n";
    window.host().startFailed(error);
    return 2;
  }
  return window.host().run(window);
}
