// The level editor's window driven by input scripts the way a designer's hand drives it: the
// palette's piece armed, dropped with a click on the top view, dragged with the mouse, turned
// and undone with keys, saved with Ctrl+S; the saved file must be the expected one byte for
// byte. The pixels are the top view's at the editor's default window (1400x900), which shows
// the track from z -4 to 40 with x 0 at the middle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameRun.h"
#include "support/TestFiles.h"

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

const std::string kFixtures = std::string(FROSTBEAM_TEST_DIR) + "/editor/fixtures/";

struct Session {
  int status = -1;
  std::string out;
};

Session edit(const TempDir& dir, const std::string& level, const std::string& script, const std::string& extra = {}) {
  const std::string command = "'" + std::string(FROSTBEAM_BINARY) + "' " + extra + " --edit '" + level + "' --input '" +
                              script + "' > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  Session s;
  s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.out = readFile(dir.file("out.txt"));
  return s;
}

TEST(EditorSession, ScriptedEditsSaveTheExpectedFile) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      // Place a box, drag it across and along, undo: the whole drag is one step, so the box
      // is back where it was dropped.
      {"session_undo.jsonl", "session_undone.json"},
      // The same drag kept, two turns with E and one undone: a turn is a step of its own.
      {"session_move.jsonl", "session_moved.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    const std::string level = dir.file("level.json");
    writeFile(level, readFile(kFixtures + "session_level.json"));
    const Session s = edit(dir, level, kFixtures + c.script);
    ASSERT_EQ(s.status, 0) << s.out;
    EXPECT_NE(s.out.find("saved " + level), std::string::npos) << s.out;
    EXPECT_EQ(readFile(level), readFile(kFixtures + c.expected));
  }
}

// A file that does not load still opens the editor, with the loader's line in the window
// (and the terminal); a save there writes nothing over the file the designer must mend.
TEST(EditorSession, ABrokenFileOpensWithItsErrorAndIsNotWrittenOver) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  TempDir dir;
  const std::string level = dir.file("broken.json");
  const std::string broken = "{ \"objects\": [\n  {\"id\": \"level\", \"name\": \"Broken\"},\n  {\"template\": \n] }\n";
  writeFile(level, broken);
  writeFile(dir.file("save.jsonl"), "{\"frame\": 5, \"key\": \"ctrl+s\"}\n{\"frame\": 10, \"quit\": true}\n");
  const Session s = edit(dir, level, dir.file("save.jsonl"));
  EXPECT_EQ(s.status, 0) << s.out;
  EXPECT_NE(s.out.find(level), std::string::npos) << "the load error names the file:\n" << s.out;
  EXPECT_EQ(readFile(level), broken);
}

// A script out of step with the editor stops it on the spot with its line, as a game's
// replay does.
TEST(EditorSession, AnUnknownActionOrKeyStopsTheSessionWithItsLine) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  TempDir dir;
  const std::string level = dir.file("level.json");
  writeFile(level, readFile(kFixtures + "session_level.json"));
  const struct {
    const char* line;
    const char* naming;
  } cases[] = {
      {"{\"frame\": 3, \"action\": \"fly\"}", ":1: action \"fly\" on frame 3: not an action of the editor"},
      {"{\"frame\": 3, \"key\": \"ctrl+alt+q\"}", ":1: key \"ctrl+alt+q\" on frame 3: expected keys"},
      {"{\"frame\": 3, \"action\": \"arm\"}", ":1: action \"arm\" on frame 3: expected a \"value\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    writeFile(dir.file("bad.jsonl"), std::string(c.line) + "\n{\"frame\": 30, \"quit\": true}\n");
    const Session s = edit(dir, level, dir.file("bad.jsonl"));
    EXPECT_EQ(s.status, 2) << s.out;
    EXPECT_NE(s.out.find(dir.file("bad.jsonl") + c.naming), std::string::npos) << s.out;
  }
  EXPECT_EQ(readFile(level), readFile(kFixtures + "session_level.json"));
}

// A level keeps the rules of its place in the game's list: the same two boxes 20 apart break
// the first levels' wider gap as level 6 (second in the playing order) and nothing as level 2.
// The game's data is linked into a folder of its own, with the fixture standing in for one
// level, so no shipped file is touched.
TEST(EditorSession, TheFirstLevelsOfThePlayingOrderKeepTheirWiderGap) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  namespace fs = std::filesystem;
  const struct {
    const char* level;
    bool first;
  } cases[] = {{"level_06", true}, {"level_02", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TempDir dir;
    const fs::path data = testsupport::linkGameData(dir, c.level);
    writeFile((data / "levels" / (std::string(c.level) + ".json")).string(),
              readFile(kFixtures + "close_hazards.json"));
    writeFile(dir.file("look.jsonl"), "{\"frame\": 10, \"quit\": true}\n");
    const Session s = edit(dir, c.level, dir.file("look.jsonl"), "--data '" + data.string() + "'");
    ASSERT_EQ(s.status, 0) << s.out;
    const bool gap = s.out.find("the first levels leave 25 or more between hazards") != std::string::npos;
    EXPECT_EQ(gap, c.first) << s.out;
    if (!c.first) {
      EXPECT_NE(s.out.find("the level breaks no rule"), std::string::npos) << s.out;
    }
  }
}

}  // namespace
