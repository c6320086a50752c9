#pragma once
#include <string>
#include <vector>

#include "platform/object/Prefab.h"

namespace fb {
class SceneObject;
}  // namespace fb

// What the editor asks of the engine that owns it: the templates a designer may place, and
// the document built through the game's own loader into a scratch scene that never comes to
// life, so the rules see exactly what the game would load. The editor's folder sees only the
// engine's public headers; the engine side is EngineEditorLoader (src/app/editor).
class EditorLoader {
 public:
  virtual ~EditorLoader() = default;

  // Every template file under data/templates, relative to the data folder, sorted.
  virtual std::vector<std::string> templateFiles() = 0;
  // A template (relative to the data folder) loaded once and kept inert; empty with the
  // reason.
  virtual fb::Prefab loadTemplate(const std::string& path, std::string& error) = 0;

  // An object of a loaded template by the id its file gives it (what an override names),
  // and the other way round; null or empty when there is none.
  virtual const fb::SceneObject* templateObject(const std::string& path, const std::string& id) = 0;
  virtual std::string templateId(const std::string& path, const fb::SceneObject& object) = 0;

  // Builds a level file's text into a fresh scratch scene (the last one is dropped) and
  // returns its root, or null with the loader's line. `fileName` names it in errors.
  virtual const fb::SceneObject* buildLevel(const std::string& text, const std::string& fileName,
                                            std::string& error) = 0;

  // Pieces of the built level whose faces would flicker: one line and the two objects each.
  struct Flicker {
    std::string line;
    const fb::SceneObject* a = nullptr;
    const fb::SceneObject* b = nullptr;
  };
  virtual void checkSurfaces(const fb::SceneObject& root, const std::string& fileName, std::vector<Flicker>& out) = 0;
};
