// The shipped game, run as a player's machine runs it: the binary, headless, on the
// shipped data, with a fresh data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFlowTestSupport.h"

namespace {

using gameflow_test::linesWith;
using gameflow_test::readLines;
using gameflow_test::TempDir;

// Runs the binary through the shell and returns its exit code, or -1 if it did not exit normally.
// Input script, trace and output all lie in dir, so the caller writes input.jsonl first and reads
// t.jsonl and out.txt afterwards. extra goes in unquoted, so it can hold several options.
int runGame(const TempDir& dir, const std::string& extra) {
  const std::string command = std::string("'") + FROSTBEAM_BINARY + "' --headless --frames 40 --data-dir '" +
                              dir.path() + "' --trace '" + dir.file("t.jsonl") + "' --input '" +
                              dir.file("input.jsonl") + "' " + extra + " > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the number right after the 8 characters of the "frame": key, so a line with "frame":30,
// gives 30. A line without the key gives -1.
long frameOf(const std::string& line) {
  const auto at = line.find("\"frame\":");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + 8));
}

TEST(StartupRunTest, TheLoaderOpensTheGameSceneOnTheTitleScreen) {
  TempDir dir;
  // The tap in frames 6 and 7 must not start play. The quit at frame 30 comes before the limit of
  // 40 that runGame sets, so an end line at 30 shows that the script ended the run.
  std::ofstream(dir.file("input.jsonl")) << "{\"frame\": 6, \"pointer\": \"down\", \"x\": 540, \"y\": 900}\n"
                                         << "{\"frame\": 7, \"pointer\": \"up\"}\n"
                                         << "{\"frame\": 30, \"quit\": true}\n";
  ASSERT_EQ(runGame(dir, ""), 0) << gameflow_test::readFile(dir.file("out.txt"));
  const auto lines = readLines(dir.file("t.jsonl"));
  const auto scenes = linesWith(lines, {"\"type\":\"scene\""});
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_NE(scenes[0].find("\"name\":\"Loading\""), std::string::npos) << scenes[0];
  EXPECT_NE(scenes[1].find("\"name\":\"Game\""), std::string::npos) << scenes[1];
  EXPECT_LE(frameOf(scenes[1]), 2);
  const auto states = linesWith(lines, {"\"type\":\"state\""});
  // A single state line means that the state never left Start, in spite of the tap.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_NE(states[0].find("\"state\":\"Start\""), std::string::npos);
  // The title screen stays: no panel changes without a completed level.
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"panel\""}).empty());
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"error\""}).empty());
  // The quit clears the running score; the run ends where the script said.
  EXPECT_EQ(linesWith(lines, {"\"type\":\"setting\"", "\"key\":\"SessionScore\"", "\"value\":0"}).size(), 1u);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"type\":\"end\""), std::string::npos) << lines.back();
  EXPECT_EQ(frameOf(lines.back()), 30);
  // The data file is created in the fresh folder even though the run leaves it empty.
  ASSERT_TRUE(std::filesystem::is_regular_file(dir.file("file.data")));
  EXPECT_EQ(std::filesystem::file_size(dir.file("file.data")), 0u);
}

TEST(StartupRunTest, AfterACompletedLevelTheGameOpensOnTheInPlayPanel) {
  TempDir dir;
  std::ofstream(dir.file("input.jsonl")) << "{\"frame\": 20, \"quit\": true}\n";
  // The settings are given on the command line, as if an earlier run had completed a level and
  // left LevelUp at 1.
  ASSERT_EQ(runGame(dir, "--set LevelUp=1 --set Level=2 --set LevelIndex=1"), 0)
      << gameflow_test::readFile(dir.file("out.txt"));
  const auto lines = readLines(dir.file("t.jsonl"));
  const auto game = linesWith(lines, {"\"type\":\"scene\"", "\"name\":\"Game\""});
  ASSERT_EQ(game.size(), 1u);
  const auto cleared = linesWith(lines, {"\"type\":\"setting\"", "\"key\":\"LevelUp\"", "\"value\":0"});
  ASSERT_EQ(cleared.size(), 1u);
  // The key is cleared in the very frame that brings up the Game scene, while the panels follow
  // one frame later.
  EXPECT_EQ(frameOf(cleared[0]), frameOf(game[0]));
  const auto home = linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"HomePanel\"", "\"shown\":false"});
  const auto hud = linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"HUDPanel\"", "\"shown\":true"});
  ASSERT_EQ(home.size(), 1u);
  ASSERT_EQ(hud.size(), 1u);
  EXPECT_EQ(frameOf(home[0]), frameOf(game[0]) + 1);
  EXPECT_EQ(frameOf(hud[0]), frameOf(game[0]) + 1);
  // Together with the two checks above, this rules out a further panel change in the run.
  EXPECT_EQ(linesWith(lines, {"\"type\":\"panel\""}).size(), 2u);
}

}  // namespace
