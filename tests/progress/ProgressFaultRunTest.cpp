// The shipped game, headless and playing itself, against a failing machine: killed at
// random moments, on a nearly full disk, on a read-only folder, with a data folder that is
// a file or whose parents are missing. Whatever the trace reported saved must still be
// there afterwards, and each distinct fault is one line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/ScratchDisk.h"
#include "support/TestFiles.h"

namespace {

using testsupport::readFile;
using testsupport::readLines;
using testsupport::ScratchDisk;
using testsupport::TempDir;

bool longRun() { return std::getenv("FROSTBEAM_LONG") != nullptr; }

// The last value of each key that the trace reported written and saved. A run killed in
// the middle of a line leaves half a line, which is no report.
std::map<std::string, int> reportedSaved(const std::string& trace) {
  std::map<std::string, int> saved;
  for (const std::string& line : readLines(trace)) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || event.value("type", "") != "setting") continue;
    if (event.contains("saved") && event["saved"] == false) continue;
    saved[event["key"].get<std::string>()] = event["value"].get<int>();
  }
  return saved;
}

std::map<std::string, int> endSettings(const std::string& trace) {
  std::map<std::string, int> settings;
  for (const std::string& line : readLines(trace)) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || event.value("type", "") != "end") continue;
    for (auto it = event["settings"].begin(); it != event["settings"].end(); ++it) settings[it.key()] = it.value();
  }
  return settings;
}

struct GameRun {
  int status = -1;
  std::vector<std::string> errors;
};

GameRun runGame(const TempDir& dir, const std::string& args) {
  const std::string err = dir.file("stderr.txt");
  const std::string command =
      std::string("'") + FROSTBEAM_BINARY + "' --headless " + args + " >/dev/null 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  GameRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.errors = readLines(err);
  return r;
}

void expectEachFaultOnce(const GameRun& run) {
  std::set<std::string> seen;
  for (const std::string& line : run.errors) EXPECT_TRUE(seen.insert(line).second) << "said twice: " << line;
}

void expectProgressKept(const std::map<std::string, int>& reported, const std::map<std::string, int>& stored) {
  for (const char* key : {"Coin", "Level"}) {
    const auto was = reported.find(key);
    if (was == reported.end()) continue;
    const auto now = stored.find(key);
    ASSERT_NE(now, stored.end()) << key << " was reported saved and is gone";
    EXPECT_GE(now->second, was->second) << key;
  }
}

}  // namespace

namespace {

pid_t startPlaying(const std::string& data, const std::string& trace, int seed) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  const std::string seedText = std::to_string(seed);
  execl(FROSTBEAM_BINARY, FROSTBEAM_BINARY, "--headless", "--autoplay", "--seed", seedText.c_str(), "--data-dir",
        data.c_str(), "--trace", trace.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// How long a run takes here to complete its first level: a sanitized build or a busy
// machine is several times slower, and the kills must still fall round such moments.
int firstLevelMs() {
  TempDir dir;
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = startPlaying(dir.file("data"), dir.file("trace.jsonl"), 0);
  int waited = 0;
  for (; waited < 30000 && readFile(dir.file("trace.jsonl")).find("\"key\":\"Level\"") == std::string::npos;
       waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count());
}

}  // namespace

// Levels and coins grow while the game plays itself, so after any kill the store holds at
// least what the trace had reported written, and it opens without a word.
TEST(ProgressFaultRun, KilledAtRandomMomentsLosesNoReportedWrite) {
  const int kills = longRun() ? 200 : 20;
  TempDir dir;
  const std::string data = dir.file("data");
  const std::string trace = dir.file("trace.jsonl");
  std::mt19937 random(14);
  std::uniform_int_distribution<int> lifetimeMs(100, std::max(800, 2 * firstLevelMs()));
  std::map<std::string, int> reported;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const pid_t child = startPlaying(data, trace, kill);
    ASSERT_GE(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    for (const auto& [key, value] : reportedSaved(trace)) reported[key] = value;

    testsupport::RecordedLog recorded;
    auto store = fb::SettingsStore::open(data, recorded.log);
    EXPECT_FALSE(store->inMemory());
    EXPECT_TRUE(recorded.texts().empty()) << recorded.texts()[0];
    std::map<std::string, int> stored;
    for (const auto& [key, value] : store->all()) stored[key] = value;
    expectProgressKept(reported, stored);
  }
  EXPECT_GT(reported["Coin"], 0) << "no coin was collected between the kills";
  EXPECT_GT(reported["Level"], 1) << "no level was completed between the kills";
}

namespace {

// One write call of the game's store, as the preloaded killer logged it: its number and how
// long the trace was at that moment.
struct StoreWrite {
  long number = 0;
  long long traceSize = 0;
};

std::vector<StoreWrite> storeWrites(const std::string& log) {
  std::vector<StoreWrite> writes;
  for (const std::string& line : readLines(log)) {
    StoreWrite w;
    if (std::sscanf(line.c_str(), "%ld %lld", &w.number, &w.traceSize) == 2) writes.push_back(w);
  }
  return writes;
}

// The game playing itself with the killer preloaded: it dies just before store write
// `killAt` (0: never) and logs every store write to `writeLog`.
pid_t startWithKiller(const std::string& data, const std::string& trace, long killAt, const std::string& writeLog) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  setenv("LD_PRELOAD", FROSTBEAM_STORE_WRITE_KILLER, 1);
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  setenv("FROSTBEAM_STORE_WRITE_LOG", writeLog.c_str(), 1);
  setenv("FROSTBEAM_STORE_WRITE_TRACE", trace.c_str(), 1);
  if (killAt > 0) setenv("FROSTBEAM_KILL_AT_STORE_WRITE", std::to_string(killAt).c_str(), 1);
  execl(FROSTBEAM_BINARY, FROSTBEAM_BINARY, "--headless", "--autoplay", "--seed", "3", "--seconds", "120", "--data-dir",
        data.c_str(), "--trace", trace.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

constexpr const char* kSavedLevelUp = "\"type\":\"setting\",\"key\":\"LevelUp\",\"value\":1";

// Where the first level's save lies in the trace: the start of its "Level" line and the
// start of the "LevelUp" line that ends it. Every store write of the save falls between.
std::pair<long long, long long> firstLevelSave(const std::string& trace) {
  long long offset = 0;
  long long levelAt = -1;
  for (const std::string& line : readLines(trace)) {
    if (levelAt < 0 && line.find("\"type\":\"setting\",\"key\":\"Level\",") != std::string::npos) levelAt = offset;
    if (levelAt >= 0 && line.find(kSavedLevelUp) != std::string::npos) return {levelAt, offset};
    offset += static_cast<long long>(line.size()) + 1;
  }
  return {-1, -1};
}

}  // namespace

// A level's result is several keys; a kill between their writes left "Level" ahead of the
// rest for good. Killed at every write of the first level's save, the store holds the whole
// result or none of it, and whatever the trace reported saved.
TEST(ProgressFaultRun, KilledAtEveryWriteOfALevelSaveKeepsTheResultWhole) {
  TempDir dir;
  const std::string trace = dir.file("count.jsonl");
  const std::string log = dir.file("count.log");
  const pid_t counting = startWithKiller(dir.file("count"), trace, 0, log);
  ASSERT_GE(counting, 0);
  for (int waited = 0; waited < 60000 && readFile(trace).find(kSavedLevelUp) == std::string::npos; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(counting, SIGKILL);
  waitpid(counting, nullptr, 0);
  const std::vector<StoreWrite> writes = storeWrites(log);
  if (writes.empty()) GTEST_SKIP() << "the killer could not be preloaded into this build";
  const auto [saveBegins, saveEnds] = firstLevelSave(trace);
  ASSERT_GE(saveBegins, 0) << "the first level was never saved";
  std::vector<long> killPoints;
  for (const StoreWrite& w : writes)
    if (w.traceSize >= saveBegins && w.traceSize <= saveEnds) killPoints.push_back(w.number);
  ASSERT_FALSE(killPoints.empty());

  for (const long killAt : killPoints) {
    SCOPED_TRACE("killed at store write " + std::to_string(killAt));
    TempDir run;
    const pid_t child = startWithKiller(run.file("data"), run.file("t.jsonl"), killAt, run.file("w.log"));
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before the write";
    // The run must have gone the same way as the counting one, or the kill fell elsewhere.
    const std::vector<StoreWrite> reached = storeWrites(run.file("w.log"));
    ASSERT_FALSE(reached.empty());
    ASSERT_EQ(reached.back().traceSize, writes[static_cast<size_t>(killAt - 1)].traceSize) << "the run went otherwise";

    testsupport::RecordedLog recorded;
    auto store = fb::SettingsStore::open(run.file("data"), recorded.log);
    EXPECT_TRUE(recorded.texts().empty()) << recorded.texts()[0];
    const bool saved = store->getInt("Level", 1) == 2;
    EXPECT_EQ(store->getInt("LevelIndex", 0), saved ? 1 : 0);
    EXPECT_EQ(store->getInt("Session", 1), saved ? 2 : 1);
    EXPECT_EQ(store->getInt("LevelOrder", 1), saved ? 2 : 1);
    EXPECT_EQ(store->getInt("LevelUp", 0), saved ? 1 : 0);
    std::map<std::string, int> stored;
    for (const auto& [key, value] : store->all()) stored[key] = value;
    for (const auto& [key, value] : reportedSaved(run.file("t.jsonl"))) {
      ASSERT_EQ(stored.count(key), 1u) << key << " was reported saved and is gone";
      EXPECT_EQ(stored[key], value) << key;
    }
  }
  std::printf("killed at %zu store writes of one level's save\n", killPoints.size());
}

namespace {

// Fills the disk with one file until it takes no more, then gives back `room` bytes of it.
bool fillLeaving(const ScratchDisk& disk, std::size_t room) {
  const std::string ballast = disk.file("ballast");
  FILE* out = std::fopen(ballast.c_str(), "wb");
  if (out == nullptr) return false;
  const std::vector<char> block(4096, 'x');
  std::size_t written = 0;
  while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) written += block.size();
  std::fclose(out);
  std::error_code ec;
  std::filesystem::resize_file(ballast, written > room ? written - room : 0, ec);
  return !ec;
}

bool mentions(const std::vector<std::string>& lines, const std::string& what) {
  for (const std::string& line : lines)
    if (line.find(what) != std::string::npos) return true;
  return false;
}

}  // namespace

// A disk that fills up while the game plays: the store's log is kept small enough to go on
// saving in what room is left, the trace never claims a value saved that a restart does not
// find, and once there is room again nothing stays broken.
TEST(ProgressFaultRun, ASmallDiskThatFillsUpLosesNothingReportedSaved) {
  ScratchDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill: " << disk.why();
  TempDir dir;
  const std::string data = disk.file("data");
  ASSERT_EQ(runGame(dir, "--frames 1 --set Coin=1 --data-dir '" + data + "'").status, 0);
  // Room for the store's index and a little of its log; the events' log soon takes the rest.
  ASSERT_TRUE(fillLeaving(disk, 40 * 1024));
  const GameRun play = runGame(dir, "--autoplay --seconds " + std::string(longRun() ? "1800" : "300") +
                                        " --data-dir '" + data + "' --trace '" + dir.file("play.jsonl") + "'");
  EXPECT_EQ(play.status, 0);
  expectEachFaultOnce(play);
  EXPECT_TRUE(mentions(play.errors, "No space left")) << "the disk never filled";
  auto reported = reportedSaved(dir.file("play.jsonl"));
  ASSERT_GT(reported.count("Level"), 0u);
  const GameRun restart =
      runGame(dir, "--frames 1 --data-dir '" + data + "' --trace '" + dir.file("restart.jsonl") + "'");
  EXPECT_EQ(restart.status, 0);
  expectProgressKept(reported, endSettings(dir.file("restart.jsonl")));
  // A log left to grow took the disk and every later write with it; kept small, it leaves
  // the level reached saved.
  EXPECT_EQ(endSettings(dir.file("restart.jsonl")).at("Level"), endSettings(dir.file("play.jsonl")).at("Level"));

  // Room again: the next run saves everything it plays.
  std::filesystem::remove(disk.file("ballast"));
  const GameRun roomy =
      runGame(dir, "--autoplay --seconds 60 --data-dir '" + data + "' --trace '" + dir.file("roomy.jsonl") + "'");
  EXPECT_EQ(roomy.status, 0);
  EXPECT_TRUE(roomy.errors.empty()) << roomy.errors[0];
  EXPECT_EQ(readFile(dir.file("roomy.jsonl")).find("\"saved\":false"), std::string::npos);
  for (const auto& [key, value] : reportedSaved(dir.file("roomy.jsonl"))) reported[key] = value;
  const GameRun last = runGame(dir, "--frames 1 --data-dir '" + data + "' --trace '" + dir.file("last.jsonl") + "'");
  expectProgressKept(reported, endSettings(dir.file("last.jsonl")));
}

namespace {

std::map<std::string, int> traceEvents(const std::string& trace, const std::string& type) {
  std::map<std::string, int> found;
  for (const std::string& line : readLines(trace)) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || event.value("type", "") != type) continue;
    found[event["key"].get<std::string>()] = event.value("value", 0);
  }
  return found;
}

}  // namespace

// A disk full before the game starts, on a first launch and with progress stored: the game
// plays, exits cleanly (it used to crash in the store's destructor), says the fault once,
// leaves no empty store behind, names in the trace what it could not save, and saves again
// once there is room.
TEST(ProgressFaultRun, ADiskFullFromTheStartPlaysExitsCleanlyAndSavesOnceThereIsRoom) {
  for (const bool firstLaunch : {true, false}) {
    SCOPED_TRACE(firstLaunch ? "first launch" : "progress stored");
    ScratchDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill: " << disk.why();
    TempDir dir;
    const std::string data = disk.file("data");
    if (firstLaunch) {
      std::filesystem::create_directories(data);
    } else {
      ASSERT_EQ(runGame(dir, "--frames 1 --set Level=3 --set LevelIndex=2 --data-dir '" + data + "'").status, 0);
    }
    ASSERT_TRUE(fillLeaving(disk, 0));
    const GameRun play =
        runGame(dir, "--autoplay --seconds 120 --data-dir '" + data + "' --trace '" + dir.file("play.jsonl") + "'");
    EXPECT_EQ(play.status, 0) << "the game did not exit cleanly";
    ASSERT_EQ(play.errors.size(), 1u) << (play.errors.empty() ? "" : play.errors[0] + "\n" + play.errors[1]);
    EXPECT_NE(play.errors[0].find("saved once there is room"), std::string::npos) << play.errors[0];
    EXPECT_EQ(std::filesystem::exists(data + "/settings.db"), !firstLaunch);
    const auto unsaved = traceEvents(dir.file("play.jsonl"), "unsaved");
    const auto played = endSettings(dir.file("play.jsonl"));
    ASSERT_GT(played.at("Level"), firstLaunch ? 1 : 3) << "no level was completed";
    EXPECT_EQ(unsaved.at("Level"), played.at("Level"));
    EXPECT_EQ(unsaved.at("Coin"), played.at("Coin"));
    EXPECT_TRUE(reportedSaved(dir.file("play.jsonl")).empty()) << "a value was reported saved on a full disk";

    // Room again: the stored progress is what it was, and from now on the game saves.
    std::filesystem::remove(disk.file("ballast"));
    const GameRun roomy =
        runGame(dir, "--autoplay --seconds 40 --data-dir '" + data + "' --trace '" + dir.file("roomy.jsonl") + "'");
    EXPECT_EQ(roomy.status, 0);
    EXPECT_TRUE(roomy.errors.empty()) << roomy.errors[0];
    const auto reported = reportedSaved(dir.file("roomy.jsonl"));
    EXPECT_FALSE(reported.empty());
    const GameRun last = runGame(dir, "--frames 1 --data-dir '" + data + "' --trace '" + dir.file("last.jsonl") + "'");
    EXPECT_TRUE(last.errors.empty()) << last.errors[0];
    expectProgressKept(reported, endSettings(dir.file("last.jsonl")));
  }
}

// Two copies of the game on one data folder each spent from the wallet they had read: the
// second copy plays the stored progress, says once that another copy holds the folder, and
// saves nothing over what the first copy saves.
TEST(ProgressFaultRun, ASecondCopyOnTheSameFolderSavesNothingAndSaysSo) {
  TempDir dir;
  const std::string data = dir.file("data");
  ASSERT_EQ(runGame(dir, "--frames 1 --set Coin=1000 --data-dir '" + data + "'").status, 0);
  const std::string firstTrace = dir.file("first.jsonl");
  const pid_t first = startPlaying(data, firstTrace, 5);
  ASSERT_GE(first, 0);
  for (int waited = 0; waited < 30000 && readFile(firstTrace).find("\"type\":\"setting\"") == std::string::npos;
       waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const GameRun second = runGame(dir, "--frames 30 --set Coin=12345 --set OutfitOwnedBody9=1 --data-dir '" + data +
                                          "' --trace '" + dir.file("second.jsonl") + "'");
  ::kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.status, 0);
  ASSERT_EQ(second.errors.size(), 1u) << (second.errors.empty() ? "" : second.errors[0] + "\n" + second.errors[1]);
  EXPECT_NE(second.errors[0].find("another copy of the game is using the data folder"), std::string::npos)
      << second.errors[0];
  EXPECT_TRUE(reportedSaved(dir.file("second.jsonl")).empty());

  testsupport::RecordedLog recorded;
  auto store = fb::SettingsStore::open(data, recorded.log);
  EXPECT_TRUE(recorded.texts().empty()) << "the folder is free again once the first copy is gone";
  EXPECT_FALSE(store->hasKey("OutfitOwnedBody9"));
  // The first copy plays on (its autoplay goes shopping too): the wallet is its alone.
  EXPECT_NE(store->getInt("Coin", 0), 12345);
}

TEST(ProgressFaultRun, AReadOnlyFolderPlaysTheStoredProgressAndSaysSoOnce) {
  ScratchDisk disk(1 << 20);
  TempDir dir;
  const std::string data = disk.path() + "/data";
  ASSERT_EQ(runGame(dir, "--frames 1 --set Level=5 --set Coin=77 --data-dir '" + data + "'").status, 0);
  std::string why;
  if (!testsupport::makeFolderReadOnly(disk, why)) GTEST_SKIP() << "no read-only folder to be had: " << why;

  const GameRun run = runGame(dir, "--frames 30 --data-dir '" + data + "' --trace '" + dir.file("t.jsonl") + "'");
  EXPECT_EQ(run.status, 0);
  // One folder that refuses writes is one fault: the store says it, the other files keep quiet.
  ASSERT_EQ(run.errors.size(), 1u) << run.errors[0] << "\n" << run.errors[1];
  EXPECT_NE(run.errors[0].find("nothing will be saved"), std::string::npos) << run.errors[0];
  const auto settings = endSettings(dir.file("t.jsonl"));
  EXPECT_EQ(settings.at("Level"), 5);
  EXPECT_EQ(settings.at("Coin"), 77);
}

TEST(ProgressFaultRun, AFolderThatIsAFileOrHasNoParentsYet) {
  TempDir dir;
  testsupport::writeFile(dir.file("blocker"), "a file where the data folder should be");
  // A file in the way: the run goes on in memory, and the folder's fault is said once, by
  // the store, for the save file and the events' log as well.
  const GameRun blocked = runGame(dir, "--frames 200 --set Coin=3 --data-dir '" + dir.file("blocker") + "' --trace '" +
                                           dir.file("blocked.jsonl") + "'");
  EXPECT_EQ(blocked.status, 0);
  ASSERT_EQ(blocked.errors.size(), 1u) << (blocked.errors.empty() ? "" : blocked.errors[0] + "\n" + blocked.errors[1]);
  EXPECT_NE(blocked.errors[0].find(dir.file("blocker")), std::string::npos) << blocked.errors[0];
  EXPECT_EQ(endSettings(dir.file("blocked.jsonl")).at("Coin"), 3);
  EXPECT_EQ(readFile(dir.file("blocker")), "a file where the data folder should be");

  // Missing parents are made, and the progress is kept there.
  const std::string deep = dir.file("no/such/parents/data");
  const GameRun made = runGame(dir, "--frames 1 --set Coin=9 --data-dir '" + deep + "'");
  EXPECT_EQ(made.status, 0);
  EXPECT_TRUE(made.errors.empty()) << made.errors[0];
  const GameRun again = runGame(dir, "--frames 1 --data-dir '" + deep + "' --trace '" + dir.file("again.jsonl") + "'");
  EXPECT_EQ(endSettings(dir.file("again.jsonl")).at("Coin"), 9);
}
