// The shipped game playing itself: the binary, headless, with --autoplay on the shipped data
// and a fresh data folder, read back through its trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../core/GameFlowTestSupport.h"

namespace {

using gameflow_test::linesWith;
using gameflow_test::readFile;
using gameflow_test::readLines;
using gameflow_test::TempDir;

int runAutoplay(const TempDir& dir, const std::string& extra) {
  const std::string command = std::string("'") + FROSTBEAM_BINARY + "' --headless --autoplay --seed 1 --data-dir '" +
                              dir.path() + "' --trace '" + dir.file("t.jsonl") + "' " + extra + " > '" +
                              dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long frameOf(const std::string& line) {
  const auto at = line.find("\"frame\":");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + 8));
}

std::vector<std::string> settingWrites(const std::vector<std::string>& lines, const std::string& key) {
  return linesWith(lines, {"\"type\":\"setting\"", "\"key\":\"" + key + "\""});
}

TEST(AutoplayRun, WinsTheFirstLevel) {
  TempDir dir;
  ASSERT_EQ(runAutoplay(dir, "--seconds 120"), 0) << readFile(dir.file("out.txt"));
  const auto lines = readLines(dir.file("t.jsonl"));
  const auto level = settingWrites(lines, "Level");
  ASSERT_FALSE(level.empty()) << "level 1 was never completed";
  EXPECT_NE(level[0].find("\"value\":2"), std::string::npos) << level[0];
  EXPECT_EQ(linesWith(lines, {"\"type\":\"analytics\"", "\"status\":\"Complete\"", "\"progression02\":\"1\""}).size(),
            1u);
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"error\""}).empty());
}

TEST(AutoplayRun, ABonusLevelEndsInOneChestRoomAndLeadsOnToTheRegularLevel) {
  TempDir dir;
  ASSERT_EQ(runAutoplay(dir, "--seconds 45 --set Session=3"), 0) << readFile(dir.file("out.txt"));
  const auto lines = readLines(dir.file("t.jsonl"));

  const auto rooms = linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"ChestPanel\"", "\"shown\":true"});
  ASSERT_EQ(rooms.size(), 1u) << "exactly one chest room, and no second one after it";
  const long roomAt = frameOf(rooms[0]);

  // The room ends with "Key" = 0 and a reload that skips the title screen.
  const auto key = settingWrites(lines, "Key");
  ASSERT_EQ(key.size(), 1u);
  EXPECT_NE(key[0].find("\"value\":0"), std::string::npos);
  const long endAt = frameOf(key[0]);
  EXPECT_GT(endAt, roomAt);

  // The progress moved on once, before the room, and left the level number alone.
  std::vector<std::string> session;
  for (const std::string& line : settingWrites(lines, "Session"))
    if (frameOf(line) <= endAt) session.push_back(line);
  ASSERT_EQ(session.size(), 2u);  // the --set, then the bonus level's save
  EXPECT_NE(session[1].find("\"value\":4"), std::string::npos) << session[1];
  EXPECT_LT(frameOf(session[1]), roomAt);
  for (const std::string& line : settingWrites(lines, "Level")) EXPECT_GT(frameOf(line), endAt) << line;
  for (const std::string& line : linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"LevelCompletePanel\""}))
    EXPECT_GT(frameOf(line), endAt) << "a bonus level has no level-complete screen: " << line;

  // Nine chests and three keys: three chosen, the room's gift of three more taken, three more
  // chosen, and no thanks when the keys run out again. Every prize shown is paid, those not
  // yet banked as the room ends.
  int banked = 0;
  int paid = 0;
  for (const std::string& line : settingWrites(lines, "Coin")) {
    banked += frameOf(line) > roomAt && frameOf(line) < endAt;
    paid += frameOf(line) > roomAt && frameOf(line) <= endAt;
  }
  EXPECT_GE(banked, 3) << "prizes reached the wallet while the room was open";
  EXPECT_EQ(paid, 6) << "six chests opened with the three keys and the gift of three";

  // The reload comes in the same frame and opens on the in-play panel.
  const auto scenes = linesWith(lines, {"\"type\":\"scene\"", "\"name\":\"Game\""});
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(frameOf(scenes[1]), endAt);
  long hudAfter = -1;
  for (const std::string& line : linesWith(lines, {"\"type\":\"panel\"", "\"panel\":\"HUDPanel\"", "\"shown\":true"}))
    if (frameOf(line) > endAt && hudAfter < 0) hudAfter = frameOf(line);
  EXPECT_EQ(hudAfter, endAt + 1);
  EXPECT_TRUE(linesWith(lines, {"\"type\":\"error\""}).empty());
}

}  // namespace
