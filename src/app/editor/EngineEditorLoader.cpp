/*
 * Serves the level editor from a live engine: it lists and loads template files, translates
 * between template ids and objects, and turns edited level text into objects. Template lookups go
 * through the engine, while a built level lives in the one scratch scene the loader owns. Each
 * build drops the last one, so a root from buildLevel must not be kept across the next call.
 */
#include "app/editor/EngineEditorLoader.h"

#include <algorithm>
#include <filesystem>

#include "platform/builtin/SurfaceCheck.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

EngineEditorLoader::EngineEditorLoader(fb::Engine& engine) : engine_(engine) {}

// Defined here because the header only forward-declares fb::Scene, and deleting the scratch scene
// needs the full type.
EngineEditorLoader::~EngineEditorLoader() = default;

std::vector<std::string> EngineEditorLoader::templateFiles() {
  std::vector<std::string> files;
  // The build folder's data is links to the source: names are taken as found, never resolved.
  const std::filesystem::path folder = engine_.dataPath("templates");
  std::error_code ec;
  // With the error code nothing is thrown: a missing folder gives an empty list, and an error
  // while advancing ends the walk with the files found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back("templates/" + it->path().lexically_relative(folder).generic_string());
  }
  // Directory order is unspecified, so sorting keeps the list the same from call to call.
  std::sort(files.begin(), files.end());
  return files;
}

fb::Prefab EngineEditorLoader::loadTemplate(const std::string& path, std::string& error) {
  return engine_.loadPrefab(path, error);
}

const fb::SceneObject* EngineEditorLoader::templateObject(const std::string& path, const std::string& id) {
  const fb::ObjectIds* ids = nullptr;
  std::string error;
  if (!engine_.loadTemplateFile(path, ids, error) || !ids) return nullptr;
  const auto it = ids->find(id);
  return it == ids->end() ? nullptr : it->second;
}

std::string EngineEditorLoader::templateId(const std::string& path, const fb::SceneObject& object) {
  const fb::ObjectIds* ids = nullptr;
  std::string error;
  if (!engine_.loadTemplateFile(path, ids, error) || !ids) return {};
  // Ids of nested instances ("a/b") name the same objects again; the plain one is what an
  // override of this file names first.
  std::string found;
  // The shortest id wins and equal lengths go alphabetically, whatever order the map is walked in:
  // of "a/b", "d" and "c" for one object, "c" is returned.
  for (const auto& [id, o] : *ids)
    if (o == &object && (found.empty() || id.size() < found.size() || (id.size() == found.size() && id < found)))
      found = id;
  return found;
}

const fb::SceneObject* EngineEditorLoader::buildLevel(const std::string& text, const std::string& fileName,
                                                      std::string& error) {
  // The last build goes first: its objects name templates the new one may load again.
  scratch_.reset();
  auto data = fb::SceneData::parseText(text, fileName, error);
  if (!data) return nullptr;
  scratch_ = std::make_unique<fb::Scene>(engine_, "editor scratch", -1, true);
  std::vector<fb::SceneObject*> roots;
  if (!data->build(engine_, *scratch_, roots, error)) return nullptr;
  if (roots.empty()) {
    error = fileName + ": no objects";
    return nullptr;
  }
  return roots.front();
}

void EngineEditorLoader::checkSurfaces(const fb::SceneObject& root, const std::string& fileName,
                                       std::vector<Flicker>& out) {
  std::vector<fb::SurfaceCheck::Pair> pairs;
  fb::SurfaceCheck::run(root, fileName, pairs);
  // Results are appended, so whatever the caller already has in out stays.
  for (fb::SurfaceCheck::Pair& p : pairs) out.push_back(Flicker{std::move(p.line), p.a, p.b});
}
