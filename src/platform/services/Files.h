#pragma once

#include <string>

#include "platform/services/FileHandle.h"
#include "platform/services/RegularFile.h"

namespace fb {

// The file operations the game needs (the save file, the data folder). Nothing here throws:
// each failure returns false (or a closed handle) and, when asked, the reason as a sentence
// that can go straight to the error log.
class Files {
 public:
  // A file, not a folder, is at path.
  static bool exists(const std::string& path);
  // An empty file at path, emptying one that is there; closed at once.
  static bool create(const std::string& path, std::string* error = nullptr);
  // Only a regular file is opened (or created), unless kinds says a stream the player named
  // will do: a named pipe in the data folder would otherwise hang the game on its open.
  static FileHandle open(const std::string& path, FileMode mode = FileMode::Read, std::string* error = nullptr,
                         RegularFile::Kinds kinds = RegularFile::Kinds::RegularOnly);
  static bool close(FileHandle& handle, std::string* error = nullptr);
  // Removes the file at path; a folder is refused, and no file there is a failure.
  static bool remove(const std::string& path, std::string* error = nullptr);
  // The folder and any missing parents; true when it exists afterwards.
  static bool createFolder(const std::string& path, std::string* error = nullptr);

  // The persistent data folder, created if missing: overrideDir when it is not empty, else
  // $XDG_DATA_HOME/frostbeam, else $HOME/.local/share/frostbeam; always absolute. When the
  // folder cannot be created the path is still returned (the settings store then keeps to
  // memory and says so) and the reason goes to error (left empty on success). Empty only when no home folder is
  // known at all.
  static std::string resolveDataFolder(const std::string& overrideDir, std::string* error = nullptr);

  // The game's read-only data beside a binary in binaryFolder: its own data/ (the build
  // folder) or, for an installed game, the share folder of its prefix. The first of those
  // that holds a build list, always absolute; empty when neither does. Nothing is
  // compiled in but the step from bin to share, so a moved prefix still finds its data.
  static std::string findGameData(const std::string& binaryFolder);
  // Where findGameData looks, in order, for a message that says where nothing was found.
  static std::string gameDataCandidates(const std::string& binaryFolder);
};

}  // namespace fb
