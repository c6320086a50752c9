// The settings panel in the shipped game, driven as a player would through the binary: the
// switches are kept in the settings store, hold across restarts and decide what is heard.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameFlowTestSupport.h"

namespace {

using gameflow_test::linesWith;
using gameflow_test::readLines;
using gameflow_test::TempDir;

long frameOf(const std::string& line) {
  const auto at = line.find("\"frame\":");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + 8));
}

std::string click(int frame, const std::string& button) {
  return "{\"frame\": " + std::to_string(frame) + ", \"click\": \"" + button + "\"}\n";
}

TEST(SettingsRunTest, SwitchesAreKeptAcrossRestartsAndSilenceWhatTheyName) {
  TempDir dir;
  // The gear comes with the home panel; the switches answer on the panel, and nothing on it
  // starts a run.
  const std::string script = click(60, "SettingsButton") + click(90, "SoundSwitch") + click(120, "MusicSwitch") +
                             click(150, "VibrationSwitch") + click(180, "CloseButton");
  ASSERT_EQ(gameflow_test::runShippedGame(dir, script, 240), 0) << gameflow_test::readFile(dir.file("out.txt"));
  auto lines = readLines(dir.file("t.jsonl"));
  for (const char* key : {"Sound", "Music", "Vibration"}) {
    EXPECT_EQ(linesWith(lines, {"\"type\":\"setting\"", std::string("\"key\":\"") + key + "\"", "\"value\":0"}).size(),
              1u)
        << key;
  }
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"state\"", "\"state\":\"Play\""}).empty());
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"panel\""}).empty()) << "the home panel stays";
  // The sound switch was pressed with sound on; the presses after it are silent.
  EXPECT_EQ(linesWith(lines, {"\"type\":\"sound\"", "\"name\":\"Button\""}).size(), 2u);
  EXPECT_EQ(linesWith(lines, {"\"type\":\"soundStop\"", "\"name\":\"MusicHome\""}).size(), 1u);

  // The next start reads them back: no music, no sound, and the switches show off.
  ASSERT_EQ(gameflow_test::runShippedGame(
                dir, click(60, "SettingsButton") + click(90, "CloseButton") + click(120, "PlayButton"), 240),
            0)
      << gameflow_test::readFile(dir.file("out.txt"));
  lines = readLines(dir.file("t.jsonl"));
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"sound"}).empty());
  EXPECT_EQ(linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"HUDPanel\"", "\"shown\":true"}).size(), 1u);

  // Switched on again, music comes back at once, the home screen's own.
  ASSERT_EQ(gameflow_test::runShippedGame(dir, click(60, "SettingsButton") + click(90, "MusicSwitch"), 120), 0)
      << gameflow_test::readFile(dir.file("out.txt"));
  lines = readLines(dir.file("t.jsonl"));
  const auto music = linesWith(lines, {"\"type\":\"sound\"", "\"bus\":\"music\""});
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NE(music[0].find("\"name\":\"MusicHome\""), std::string::npos);
}

TEST(SettingsRunTest, TheOpenPanelKeepsThePlayButtonFromBeingPressed) {
  TempDir dir;
  EXPECT_EQ(gameflow_test::runShippedGame(dir, click(60, "SettingsButton") + click(90, "PlayButton"), 120), 2);
  EXPECT_NE(gameflow_test::readFile(dir.file("out.txt")).find("\"PlayButton\""), std::string::npos);
  // A press beside the card closes the panel, and the play button is back.
  const std::string script = click(60, "SettingsButton") +
                             "{\"frame\": 90, \"pointer\": \"down\", \"x\": 540, \"y\": 100}\n"
                             "{\"frame\": 91, \"pointer\": \"up\"}\n" +
                             click(130, "PlayButton");
  EXPECT_EQ(gameflow_test::runShippedGame(dir, script, 240), 0) << gameflow_test::readFile(dir.file("out.txt"));
}

TEST(SettingsRunTest, MusicFollowsTheScreenOnShow) {
  TempDir dir;
  ASSERT_EQ(gameflow_test::runShippedGame(dir, click(60, "PlayButton"), 200), 0)
      << gameflow_test::readFile(dir.file("out.txt"));
  const auto lines = readLines(dir.file("t.jsonl"));
  const auto music = linesWith(lines, {"\"type\":\"sound\"", "\"bus\":\"music\""});
  ASSERT_EQ(music.size(), 2u);
  EXPECT_NE(music[0].find("\"name\":\"MusicHome\""), std::string::npos);
  EXPECT_NE(music[1].find("\"name\":\"MusicMeadow\""), std::string::npos) << "the first level's theme";
  const auto hud = linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"HUDPanel\"", "\"shown\":true"});
  ASSERT_EQ(hud.size(), 1u);
  // The switch is heard from the frame after the panel changed at the latest.
  EXPECT_GE(frameOf(music[1]), frameOf(hud[0]));
  EXPECT_LE(frameOf(music[1]), frameOf(hud[0]) + 1);
}

}  // namespace
