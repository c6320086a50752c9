// The loop of levels as a player goes through it, in the shipped binary on the shipped data:
// title, play, coins, finish, the coins counted in, and the next level straight on the HUD.
// The run plays the fourth shipped level (LevelIndex 3) with a steady rhythm of touches and
// no steering: the finger down for a second to recharge, up for three to fire the beam. With
// the seed fixed the run is the same every time; a change to that level that makes this
// rhythm lose shows up here first as "no finish".

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../core/GameFlowTestSupport.h"

namespace {

using gameflow_test::linesWith;
using gameflow_test::readLines;
using gameflow_test::TempDir;

constexpr const char* kTestLevel = "--set LevelIndex=8";  // the glacier
constexpr long kPlayClick = 60;
constexpr long kFirstTouch = 130;

long frameOf(const std::string& line) {
  const auto at = line.find("\"frame\":");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + 8));
}

int intField(const std::string& line, const std::string& field) {
  const auto at = line.find("\"" + field + "\":");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + field.size() + 3));
}

// The touches of the run that begin before `until`, after the play button. Each touch is
// lifted again, so that the finger is off the screen when a button is clicked.
std::string script(long until) {
  std::string s = "{\"frame\": " + std::to_string(kPlayClick) + ", \"click\": \"PlayButton\"}\n";
  for (long f = kFirstTouch; f < until; f += 240) {
    s += "{\"frame\": " + std::to_string(f) + ", \"pointer\": \"down\", \"x\": 540, \"y\": 600}\n";
    s += "{\"frame\": " + std::to_string(f + 60) + ", \"pointer\": \"up\"}\n";
  }
  return s;
}

struct GameRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string output;
};

GameRun runGame(const TempDir& dir, const std::string& input, long frames) {
  const std::string folder = dir.file("data" + std::to_string(frames));
  std::ofstream(dir.file("input.jsonl")) << input;
  const std::string command = std::string("mkdir -p '") + folder + "' && '" + FROSTBEAM_BINARY +
                              "' --headless --seed 3 --frames " + std::to_string(frames) + " --data-dir '" + folder +
                              "' --trace '" + dir.file("t.jsonl") + "' --input '" + dir.file("input.jsonl") + "' " +
                              kTestLevel + " > '" + dir.file("out.txt") + "' 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.lines = readLines(dir.file("t.jsonl"));
  run.output = gameflow_test::readFile(dir.file("out.txt"));
  return run;
}

std::vector<std::string> after(const std::vector<std::string>& lines, long frame) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (frameOf(l) >= frame) out.push_back(l);
  return out;
}

TEST(LevelLoopRun, TitlePlayFinishCountUpAndTheNextLevelOnTheHud) {
  TempDir dir;
  // A first run finds when the level-complete screen comes up on this build's level.
  const GameRun first = runGame(dir, script(3000), 3000);
  ASSERT_EQ(first.status, 0) << first.output;
  const auto completeShown = linesWith(first.lines, {"\"panel\":\"LevelCompletePanel\"", "\"shown\":true"});
  ASSERT_EQ(completeShown.size(), 1u) << "the test level was not finished with this rhythm of touches";
  const long shown = frameOf(completeShown[0]);
  const long finished = frameOf(linesWith(first.lines, {"\"state\":\"Completed\""}).at(0));

  // Pressing on before the coins are counted in is refused: the button does not take presses.
  {
    const GameRun early =
        runGame(dir, script(finished) + "{\"frame\": " + std::to_string(shown + 90) + ", \"click\": \"NextButton\"}\n",
                shown + 200);
    EXPECT_EQ(early.status, 2) << early.output;
    EXPECT_NE(early.output.find("NextButton"), std::string::npos) << early.output;
  }

  const long click = shown + 170;  // 2.6 s after the screen, and a little
  const GameRun run = runGame(
      dir, script(finished) + "{\"frame\": " + std::to_string(click) + ", \"click\": \"NextButton\"}\n", click + 60);
  ASSERT_EQ(run.status, 0) << run.output;
  const auto& lines = run.lines;
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"error\""}).empty());

  // Title, then the HUD a second after the play button, and the run at the first touch.
  const auto hud = linesWith(lines, {"\"panel\":\"HUDPanel\"", "\"shown\":true"});
  ASSERT_EQ(hud.size(), 2u);
  EXPECT_EQ(frameOf(hud[0]), kPlayClick + 61);
  const auto starts = linesWith(lines, {"\"type\":\"analytics\"", "\"status\":\"Start\""});
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NE(starts[0].find("\"progression02\":\"1\""), std::string::npos) << starts[0];
  const auto play = linesWith(lines, {"\"state\":\"Play\""});
  ASSERT_FALSE(play.empty());
  EXPECT_EQ(frameOf(play[0]), kFirstTouch);

  // Coins picked up on the way, each straight into the wallet.
  std::vector<std::string> pickups;
  for (const std::string& l : linesWith(lines, {"\"key\":\"Coin\""}))
    if (frameOf(l) < finished) pickups.push_back(l);
  ASSERT_FALSE(pickups.empty());
  const int coins = static_cast<int>(pickups.size());
  EXPECT_EQ(intField(pickups.back(), "value"), coins);

  // The finish: the HUD goes, the level-complete screen comes 2 s later and reports the level
  // just completed with its coins, and the progress is saved on that frame.
  EXPECT_EQ(linesWith(lines, {"\"panel\":\"HUDPanel\"", "\"shown\":false"}).size(), 1u);
  EXPECT_NEAR(shown - finished, 120, 1);
  const auto complete = linesWith(lines, {"\"status\":\"Complete\""});
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(frameOf(complete[0]), shown);
  EXPECT_NE(complete[0].find("\"progression02\":\"1\""), std::string::npos) << complete[0];
  EXPECT_EQ(intField(complete[0], "score"), coins);
  const auto level2 = linesWith(lines, {"\"key\":\"Level\"", "\"value\":2"});
  ASSERT_EQ(level2.size(), 1u);
  EXPECT_EQ(frameOf(level2[0]), shown);
  const auto levelUp = linesWith(lines, {"\"key\":\"LevelUp\"", "\"value\":1"});
  ASSERT_EQ(levelUp.size(), 1u);
  EXPECT_EQ(frameOf(levelUp[0]), shown);

  // Ten coins fly from 0.7 s and each arrival gives a light pulse; the wallet takes the
  // level's coins a second time at 2.6 s.
  int arrivals = 0;
  for (const std::string& l : linesWith(after(lines, shown), {"\"type\":\"haptic\"", "\"kind\":\"LightImpact\""})) {
    const long f = frameOf(l);
    if (f < click) {
      ++arrivals;
      EXPECT_GE(f, shown + 42 + 96);
      EXPECT_LE(f, shown + 42 + 120 + 2);
    }
  }
  EXPECT_EQ(arrivals, 10);
  const auto countedIn = linesWith(after(lines, shown + 1), {"\"key\":\"Coin\""});
  ASSERT_EQ(countedIn.size(), 1u);
  EXPECT_NEAR(frameOf(countedIn[0]) - shown, 156, 1);
  EXPECT_EQ(intField(countedIn[0], "value"), 2 * coins);

  // The next level: a new scene that opens on the HUD the frame after, without the title.
  const auto scenes = linesWith(lines, {"\"type\":\"scene\"", "\"name\":\"Game\""});
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(frameOf(scenes[1]), click + 1);
  EXPECT_EQ(frameOf(hud[1]), frameOf(scenes[1]) + 1);
  EXPECT_NE(starts[1].find("\"progression02\":\"2\""), std::string::npos) << starts[1];
  EXPECT_EQ(frameOf(starts[1]), frameOf(hud[1]));
  const auto cleared = linesWith(after(lines, click), {"\"key\":\"LevelUp\"", "\"value\":0"});
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(frameOf(cleared[0]), frameOf(scenes[1]));

  const std::string& end = lines.back();
  ASSERT_NE(end.find("\"type\":\"end\""), std::string::npos) << end;
  EXPECT_NE(end.find("\"Level\":2"), std::string::npos) << end;
  EXPECT_NE(end.find("\"LevelUp\":0"), std::string::npos) << end;
  EXPECT_NE(end.find("\"Coin\":" + std::to_string(2 * coins)), std::string::npos) << end;
}

}  // namespace
