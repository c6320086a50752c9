#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/data/ObjectIds.h"

namespace fb {

class DataHost;
class Scene;
class SceneObject;

// A parsed scene or template file. Parsing touches no scene and may run on a worker thread;
// building creates the objects on the main thread. Every error names the file, the place
// in it and what was expected.
class SceneData {
 public:
  ~SceneData();
  // displayPath is how errors name the file (for example "data/scenes/Game.json").
  static std::unique_ptr<SceneData> parse(const std::string& fullPath, const std::string& displayPath,
                                          std::string& error);
  static std::unique_ptr<SceneData> parseText(const std::string& text, const std::string& displayPath,
                                              std::string& error);

  // Creates the file's objects in the scene, not yet live; roots in file order.
  // With presetRoot, the file's first top-level object is built into that object. With ids,
  // the file's objects are handed back by id (instances' objects as "INSTANCE/INNER").
  bool build(DataHost& engine, Scene& scene, std::vector<SceneObject*>& roots, std::string& error,
             SceneObject* presetRoot = nullptr, ObjectIds* ids = nullptr) const;
  // Every template the file names (as an instance or in a field), in file order, each once.
  std::vector<std::string> templatePaths() const;
  const std::string& displayPath() const { return displayPath_; }

 private:
  SceneData();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string displayPath_;
};

}  // namespace fb
