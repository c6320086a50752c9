#pragma once
#include <string>

#include "platform/object/Component.h"

// Makes sure the save file exists in the application's persistent data folder. The file
// carries no content: everything that matters is in the settings store.
class FileManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<FileManager>& type);
  // The save file's name with its leading separator, put straight after the data folder.
  std::string dataPath = "/file.data";

  void Save();
  void Load();
  void Delete();

  void onStart() override;

 private:
  // The full path, or false (and nothing to do) when there is no data folder or dataPath is
  // not a plain file name right inside it.
  bool FullPath(std::string& out) const;
  void ReportFault(const std::string& error) const;
};
