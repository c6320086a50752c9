// Every level proven by a committed replay: the binary, headless, plays each input script of
// tests/replays and the trace must show the win (with the coins the level paid) or the death
// that the script's name promises. Names: LEVEL.win.jsonl, LEVEL.death.jsonl, played with
// --level LEVEL --seed 1 (LEVEL.win.seedN.jsonl: --seed N). scripts/record-replay makes a win.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../core/GameFlowTestSupport.h"

namespace {

using gameflow_test::linesWith;
using gameflow_test::readFile;
using gameflow_test::readLines;
using gameflow_test::TempDir;

struct Replay {
  std::string script;  // the file name in tests/replays
  std::string level;
  bool win = true;
  int seed = 1;
};

struct Outcome {
  int status = -1;
  std::vector<std::string> trace;
  std::string output;
};

std::vector<Replay> committedReplays() {
  std::vector<Replay> out;
  for (const auto& entry : std::filesystem::directory_iterator(FROSTBEAM_TEST_DIR "/replays")) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.find('.');
    if (entry.path().extension() != ".jsonl" || dot == std::string::npos) continue;
    Replay r{name, name.substr(0, dot)};
    r.win = name.compare(dot, 5, ".win.") == 0;
    const size_t seed = name.find(".seed");
    if (seed != std::string::npos) r.seed = std::stoi(name.substr(seed + 5));
    out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const Replay& a, const Replay& b) { return a.script < b.script; });
  return out;
}

Outcome play(const Replay& replay) {
  TempDir dir;
  const std::string command = std::string("'") + FROSTBEAM_BINARY + "' --headless --seconds 120 --seed " +
                              std::to_string(replay.seed) + " --level " + replay.level + " --input '" +
                              FROSTBEAM_TEST_DIR "/replays/" + replay.script + "' --data-dir '" + dir.path() +
                              "' --trace '" + dir.file("t.jsonl") + "' > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readLines(dir.file("t.jsonl")),
                 readFile(dir.file("out.txt"))};
}

// The replays run side by side: each is a process of its own.
std::vector<Outcome> playAll(const std::vector<Replay>& replays) {
  const size_t width = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<Outcome> out(replays.size());
  for (size_t start = 0; start < replays.size(); start += width) {
    std::vector<std::future<Outcome>> running;
    for (size_t i = start; i < std::min(start + width, replays.size()); ++i)
      running.push_back(std::async(std::launch::async, play, replays[i]));
    for (size_t i = 0; i < running.size(); ++i) out[start + i] = running[i].get();
  }
  return out;
}

long frameOf(const std::string& line) { return std::stol(line.substr(line.find("\"frame\":") + 8)); }

int valueOf(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
}

// Coins paid into the wallet up to a frame: one write of "Coin" for each picked up.
int coinsPaidBy(const std::vector<std::string>& trace, long frame) {
  int paid = 0;
  for (const std::string& line : linesWith(trace, {"\"type\":\"setting\"", "\"key\":\"Coin\""}))
    paid += frameOf(line) <= frame;
  return paid;
}

void expectWin(const Replay& replay, const std::vector<std::string>& trace) {
  EXPECT_TRUE(linesWith(trace, {"\"status\":\"Fail\""}).empty()) << "the runner died";
  if (replay.level.rfind("bonus", 0) == 0) {
    // A bonus level sends no progression event: it is won at the chest gate, into the room.
    const auto won = linesWith(trace, {"\"type\":\"state\"", "\"state\":\"Completed\""});
    ASSERT_FALSE(won.empty()) << "the chest gate was never crossed";
    EXPECT_GE(coinsPaidBy(trace, frameOf(won[0])), 10) << "a bonus level is rich in coins";
    return;
  }
  const auto complete = linesWith(trace, {"\"type\":\"analytics\"", "\"status\":\"Complete\""});
  ASSERT_EQ(complete.size(), 1u) << "the level was not won";
  const int score = valueOf(complete[0], "score");
  EXPECT_GT(score, 0);
  EXPECT_EQ(score, coinsPaidBy(trace, frameOf(complete[0]))) << "the coins the level paid, and no other";
}

TEST(Replays, EveryCommittedReplayWinsOrDiesAsItsNameSays) {
  const std::vector<Replay> replays = committedReplays();
  ASSERT_FALSE(replays.empty());
  const std::vector<Outcome> outcomes = playAll(replays);
  for (size_t i = 0; i < replays.size(); ++i) {
    SCOPED_TRACE(replays[i].script);
    const Outcome& o = outcomes[i];
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_TRUE(linesWith(o.trace, {"\"type\":\"error\""}).empty());
    EXPECT_TRUE(linesWith(o.trace, {"\"type\":\"setting\"", "\"key\":\"LevelIndex\""}).empty())
        << "a level played on its own leaves the stored progress alone";
    if (replays[i].win) {
      expectWin(replays[i], o.trace);
    } else {
      EXPECT_EQ(linesWith(o.trace, {"\"type\":\"analytics\"", "\"status\":\"Fail\""}).size(), 1u);
      EXPECT_TRUE(linesWith(o.trace, {"\"status\":\"Complete\""}).empty());
    }
  }
}

TEST(Replays, EveryLevelHasAWinAndTheFirstFiveADeathToo) {
  std::set<std::string> wins, deaths;
  for (const Replay& r : committedReplays()) (r.win ? wins : deaths).insert(r.level);
  for (const auto& entry : std::filesystem::directory_iterator(FROSTBEAM_TEST_DIR "/../data/levels")) {
    const std::string level = entry.path().stem().string();
    // The test level is in no list of the game's: players never meet it.
    if (level == "level_test") continue;
    EXPECT_TRUE(wins.count(level)) << level << " has no winning replay";
  }
  for (const char* level : {"level_01", "level_02", "level_03", "level_04", "level_05"})
    EXPECT_TRUE(deaths.count(level)) << level << " has no replay that dies on a warm hazard";
}

}  // namespace
