#include "progress/FileManager.h"

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/Files.h"

namespace {

// The name comes from scene data; it may only name a file directly inside the data folder,
// never climb out of it or into a sub-folder.
bool isPlainFileName(const std::string& dataPath) {
  if (dataPath.size() < 2 || dataPath[0] != '/') return false;
  const std::string name = dataPath.substr(1);
  if (name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

void FileManager::onStart() {
  std::string path;
  if (!FullPath(path)) return;
  if (fb::Files::exists(path))
    Load();
  else
    Save();
}

bool FileManager::FullPath(std::string& out) const {
  // Without a persistent folder (a run kept in memory) there is nowhere to keep the file,
  // and the bare name would land at the root of the file system.
  if (engine().dataFolder().empty()) return false;
  if (!isPlainFileName(dataPath)) {
    engine().log().errorOnce("FileManager: dataPath \"" + dataPath + "\" must be \"/\" followed by a file name");
    return false;
  }
  out = engine().dataFolder() + dataPath;
  return true;
}

void FileManager::Save() {
  std::string path, error;
  if (!FullPath(path)) return;
  // Every scene load makes sure of the file; a folder that refuses it is said once.
  if (!fb::Files::create(path, &error)) ReportFault(error);
}

void FileManager::Load() {
  std::string path, error;
  if (!FullPath(path)) return;
  fb::FileHandle file = fb::Files::open(path, fb::FileMode::Read, &error);
  if (!file || !fb::Files::close(file, &error)) ReportFault(error);
}

// A folder the settings store could not write in was said already, on its one line.
void FileManager::ReportFault(const std::string& error) const {
  if (!engine().dataFolderRefused()) engine().log().errorOnce(error);
}

void FileManager::Delete() {
  std::string path, error;
  if (!FullPath(path)) return;
  if (!fb::Files::remove(path, &error)) engine().log().error(error);
}

void FileManager::describe(fb::TypeBuilder<FileManager>& type) {
  type.name("FileManager").field("dataPath", &FileManager::dataPath);
}
