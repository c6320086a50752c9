#pragma once
// The game binary run as a player's machine runs it, and the trace lines a test looks for.

#include <sys/wait.h>

#include <cstdlib>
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
