#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The options of the frostbeam binary; see the README for what each does.
struct CommandLine {
  bool headless = false;
  double dt = 1.0 / 60.0;
  // --dt was given: a windowed run then steps its game time by dt too.
  bool dtGiven = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::string inputPath;
  std::string recordPath;  // --record: the input script of this run's pointer, for a replay
  std::string tracePath;
  std::string soundPath;  // --sound-out: the run's sound, mixed at the game's clock, as a WAV file
  std::string dataDir;
  std::string gameData;  // --data: the read-only game data; empty = found beside the binary
  std::vector<std::pair<std::string, int>> settings;
  uint64_t seed = 0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool screenGiven = false;
  std::string scene;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowGiven = false;  // --window was given (the editor's window is wider by default)
  std::vector<std::pair<int64_t, std::string>> screenshots;
  bool autoplay = false;
  std::vector<std::string> watch;  // --watch: objects whose place goes into the trace each frame
  std::string level;               // --level: a level file's name in data/levels, or a path under data/
  std::string edit;                // --edit: the level file (a path ending in .json, or a name in data/levels) to edit
  bool checkData = false;
  // --check-data FILE...: the level (or other data) files to check, as given; none: all.
  std::vector<std::string> checkFiles;
  std::string mapLevel;  // --map: the level to draw from above (as --level names it)
  std::string mapPath;   // and the PNG to draw it into
  bool help = false;
  // Not an option: where F12 pictures go when not in the data folder (a --level run's
  // progress is a scratch folder, removed at its end).
  std::string keyScreenshotFolder;

  // False with one line naming the option and what was expected.
  static bool parse(int argc, char** argv, CommandLine& out, std::string& error);
  static const char* usage();
};
