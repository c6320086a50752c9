#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineInternal.h"
#include "tools/editor/EditorLoader.h"

namespace fb {
class Engine;
class Scene;
}  // namespace fb

// The editor's loader on the engine itself: templates from the engine's own cache, levels
// built by the scene loader (SceneData) into an inert scratch scene, and the engine's check
// for flickering faces. The engine must have every component type registered that a level
// may name (the game's, as the game registers them).
class EngineEditorLoader : public EditorLoader {
 public:
  explicit EngineEditorLoader(fb::Engine& engine);
  ~EngineEditorLoader() override;

  std::vector<std::string> templateFiles() override;
  fb::Prefab loadTemplate(const std::string& path, std::string& error) override;
  const fb::SceneObject* templateObject(const std::string& path, const std::string& id) override;
  std::string templateId(const std::string& path, const fb::SceneObject& object) override;
  const fb::SceneObject* buildLevel(const std::string& text, const std::string& fileName, std::string& error) override;
  void checkSurfaces(const fb::SceneObject& root, const std::string& fileName, std::vector<Flicker>& out) override;

 private:
  fb::Engine& engine_;
  std::unique_ptr<fb::Scene> scratch_;
};
