#pragma once
// The game binary run as a player's machine runs it, and the trace lines a test looks for.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace testsupport {

// The game binary, headless on the shipped data, with this input script and the data folder
// and trace in `dir` (t.jsonl; its output in out.txt). Returns the exit status.
inline int runShippedGame(const TempDir& dir, const std::string& script, int frames, const std::string& extra = "") {
  std::ofstream(dir.file("input.jsonl"), std::ios::trunc) << script;
  const std::string command = std::string("'") + FROSTBEAM_BINARY + "' --headless --frames " + std::to_string(frames) +
                              " --data-dir '" + dir.path() + "' --trace '" + dir.file("t.jsonl") + "' --input '" +
                              dir.file("input.jsonl") + "' " + extra + " > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run of the game binary said, its standard output and error kept apart.
struct BinaryRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The game binary with these arguments (quoted by the caller), `environment` before it
// (VAR=value ..., or a command such as env that runs it); out.txt and err.txt in `dir`.
inline BinaryRun runBinary(const TempDir& dir, const std::string& args, const std::string& environment = "") {
  const std::string command = environment + " '" + std::string(FROSTBEAM_BINARY) + "' " + args + " >'" +
                              dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  const int raw = std::system(command.c_str());
  return BinaryRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out.txt")),
                   readFile(dir.file("err.txt"))};
}

// The game's data as a folder of links, `dir`/data: every entry of the build's data linked,
// and its levels one by one, so that a test's own level can stand beside them, or in the
// place of the one named `leaveOut` (a file's stem), which is not linked. Returns the folder.
inline std::string linkGameData(const TempDir& dir, const std::string& leaveOut = "") {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::canonical(fs::path(FROSTBEAM_BUILD_DIR) / "data");
  const fs::path data = dir.file("data");
  fs::create_directories(data / "levels");
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "levels")
      fs::create_symlink(fs::canonical(entry.path()), data / entry.path().filename());
  for (const fs::directory_entry& level : fs::directory_iterator(shipped / "levels"))
    if (level.path().stem() != leaveOut)
      fs::create_symlink(fs::canonical(level.path()), data / "levels" / level.path().filename());
  return data.string();
}

// Trace lines that contain every one of the given fragments.
inline std::vector<std::string> linesWith(const std::vector<std::string>& lines,
                                          std::initializer_list<std::string> fragments) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    bool all = true;
    for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
    if (all) found.push_back(line);
  }
  return found;
}

}  // namespace testsupport
