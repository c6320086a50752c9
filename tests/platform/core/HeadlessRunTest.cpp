#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the game binary with these arguments (none may need quoting), in a folder of its own.
RunResult runGame(const TempDir& dir, const std::string& args) {
  const std::string out = dir.file("stdout.txt");
  const std::string err = dir.file("stderr.txt");
  // The shell truncates both files on each run, so runs can share a folder as long as each result
  // is read before the next one starts.
  const std::string command = std::string(FROSTBEAM_BINARY) + " " + args + " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  RunResult r;
  // std::system returns an encoded wait status; a process ended by a signal has no exit code and
  // is reported as -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

// One line, ending in a newline, containing what names the culprit.
void expectOneLine(const RunResult& r, const std::string& naming) {
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line:\n" << r.err;
  EXPECT_NE(r.err.find(naming), std::string::npos) << r.err;
}

TEST(HeadlessRun, BadOptionsStopWithStatusTwoAndOneLine) {
  struct Case {
    const char* args;
    const char* naming;
  };
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--frames", "--frames"},
      {"--frames abc", "--frames abc"},
      {"--frames -3", "--frames -3"},
      {"--seconds soon", "--seconds soon"},
      {"--dt 0", "--dt 0"},
      {"--dt nan", "--dt nan"},
      {"--seconds nan", "--seconds nan"},
      {"--seconds inf", "--seconds inf"},
      {"--seed -1", "--seed -1"},
      {"--set Coin", "--set Coin"},
      {"--set =4", "--set =4"},
      {"--set Coin=lots", "--set Coin=lots"},
      {"--set Coin=99999999999", "--set Coin=99999999999"},
      {"--screen 1080", "--screen 1080"},
      {"--screenshot 10", "--screenshot 10"},
      {"--edit", "--edit"},
      {"--edit levels/x.json", "--edit: the editor needs a window"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r =
        runGame(dir, std::string("--headless --frames 1 --data-dir ") + dir.file("data") + " " + c.args);
    expectOneLine(r, c.naming);
  }
}

TEST(HeadlessRun, BadInputScriptsAndFilesStopWithStatusTwoAndOneLine) {
  TempDir dir;
  const std::string base = "--headless --frames 30 --data-dir " + dir.file("data") + " ";
  struct Case {
    const char* name;
    std::optional<std::string> script;  // none: the file is not there
    std::string naming;
  };
  const Case cases[] = {
      {"broken.jsonl",
       "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"pointer\": \"sideways\"}\n",
       dir.file("broken.jsonl") + ":2:"},
      {"notjson.jsonl", "{\"frame\": 1, \"quit\": true}\n\nframe 3\n", dir.file("notjson.jsonl") + ":3:"},
      {"noframe.jsonl", "{\"pointer\": \"up\"}\n", dir.file("noframe.jsonl") + ":1:"},
      {"stayon.jsonl", "{\"frame\": 3, \"quit\": false}\n", dir.file("stayon.jsonl") + ":1: quit: expected true"},
      {"nobutton.jsonl", "{\"frame\": 2, \"click\": \"NoSuchButtonAnywhere\"}\n", "NoSuchButtonAnywhere"},
      {"missing.jsonl", std::nullopt, dir.file("missing.jsonl")},
      {"nul.jsonl", std::string("{\"frame\": 1, \"quit\": true}\n{\"frame\": 2, \"pointer\": \"up\"}\0x\n", 59),
       dir.file("nul.jsonl") + ":2: a NUL byte"},
      {"far.jsonl", "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e300, \"y\": 2}\n",
       dir.file("far.jsonl") + ":1: x, y"},
      {"folder.jsonl", std::nullopt, dir.file("folder.jsonl") + ": is a folder"},
      // Keys are a window's and named actions the editor's: a headless run stops at them rather
      // than skip them.
      {"key.jsonl", "{\"frame\": 2, \"key\": \"f5\"}\n",
       dir.file("key.jsonl") + ":1: key \"f5\": a headless run has no window to press keys in"},
      {"action.jsonl", "{\"frame\": 2, \"action\": \"undo\"}\n", dir.file("action.jsonl") + ":1: action \"undo\""},
      {"nokey.jsonl", "{\"frame\": 2, \"key\": \"\"}\n", dir.file("nokey.jsonl") + ":1: key: expected"},
      {"badvalue.jsonl", "{\"frame\": 2, \"action\": \"arm\", \"value\": 3}\n",
       dir.file("badvalue.jsonl") + ":1: value: expected text"},
  };
  std::filesystem::create_directories(dir.file("folder.jsonl"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.script) writeFile(dir.file(c.name), *c.script);
    const RunResult r = runGame(dir, base + "--input " + dir.file(c.name));
    expectOneLine(r, c.naming);
  }
  // The line for an out-of-step click names the script and its line too.
  const RunResult click = runGame(dir, base + "--input " + dir.file("nobutton.jsonl"));
  EXPECT_EQ(click.err.rfind(dir.file("nobutton.jsonl") + ":1: ", 0), 0u) << click.err;

  expectOneLine(runGame(dir, base + "--trace " + dir.file("no/such/folder/trace.jsonl")), dir.file("no/such/folder"));
  expectOneLine(runGame(dir, base + "--scene NoSuchScene"), "data/scenes/NoSuchScene.json");
}

// What the player gives and asks for: a script that never ends or cannot be read, and a
// recording or a trace that cannot be written, each end the run with one line and status 2
// rather than pass for an empty script or a kept file.
TEST(HeadlessRun, StreamsWithoutEndAndLostOutputsFailOnOneLine) {
  TempDir dir;
  writeFile(dir.file("touch.jsonl"),
            "{\"frame\": 2, \"pointer\": \"down\", \"x\": 500, \"y\": 900}\n{\"frame\": 4, \"pointer\": \"up\"}\n");
  const std::string base = "--headless --frames 10 --data-dir " + dir.file("data") + " ";
  struct Case {
    std::string args;
    std::string naming;
  };
  const Case cases[] = {
      {"--input /dev/full", "/dev/full: is larger than 64 MB"},
      {"--input /dev/zero", "/dev/zero: is larger than 64 MB"},
      {"--input /proc/self/mem", "/proc/self/mem: cannot read the file"},
      {"--input " + dir.file("touch.jsonl") + " --record /dev/full",
       "frostbeam: --record /dev/full: cannot write '/dev/full': No space left on device; the recording is lost"},
      {"--trace /dev/full", "trace '/dev/full': cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    expectOneLine(runGame(dir, base + c.args), c.naming);
  }
  // The data check's count is its verdict: one lost on the way is no pass.
  const std::string command = std::string(FROSTBEAM_BINARY) + " --check-data >/dev/full 2>" + dir.file("err.txt");
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
  EXPECT_EQ(readFile(dir.file("err.txt")), "frostbeam: --check-data: cannot write the count to standard output\n");
}

// A named pipe where the game keeps a file would hang it on the open: each is said on one
// line and the game plays on without it.
TEST(HeadlessRun, NamedPipesInTheDataFolderAreRefusedWithoutHanging) {
  const char* names[] = {"settings.db", "settings.db-wal", "file.data", "analytics.jsonl"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    std::filesystem::create_directories(dir.file("data"));
    const std::string pipe = dir.file("data") + "/" + name;
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const RunResult r = runGame(dir, "--headless --autoplay --frames 300 --data-dir " + dir.file("data"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line:\n" << r.err;
    EXPECT_NE(r.err.find("'" + pipe + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("named pipe"), std::string::npos) << r.err;
  }
}

TEST(HeadlessRun, SameSeedAndInputGiveByteIdenticalTraces) {
  TempDir dir;
  writeFile(dir.file("input.jsonl"),
            "{\"frame\": 10, \"pointer\": \"down\", \"x\": 540, \"y\": 900}\n"
            "{\"frame\": 11, \"pointer\": \"move\", \"x\": 600, \"y\": 950}\n"
            "{\"frame\": 40, \"pointer\": \"up\"}\n"
            "{\"frame\": 70, \"pointer\": \"down\", \"x\": 100, \"y\": 100}\n"
            "{\"frame\": 71, \"pointer\": \"up\", \"x\": 120, \"y\": 90}\n");
  std::string traces[2];
  for (int run = 0; run < 2; ++run) {
    const std::string trace = dir.file("trace" + std::to_string(run) + ".jsonl");
    const RunResult r =
        runGame(dir, "--headless --frames 150 --seed 1234 --set Probe=7 --input " + dir.file("input.jsonl") +
                         " --trace " + trace + " --data-dir " + dir.file("data" + std::to_string(run)));
    ASSERT_EQ(r.status, 0) << r.err;
    traces[run] = readFile(trace);
  }
  ASSERT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
  EXPECT_NE(traces[0].find(R"({"frame":0,"t":0,"type":"setting","key":"Probe","value":7})"), std::string::npos)
      << traces[0];
  const std::string lastLine = traces[0].substr(traces[0].rfind('\n', traces[0].size() - 2) + 1);
  EXPECT_NE(lastLine.find(R"("type":"end","frames":150,"settings":{)"), std::string::npos) << lastLine;
  EXPECT_NE(lastLine.find(R"("Probe":7)"), std::string::npos) << lastLine;
}

TEST(HeadlessRun, SecondsCountGameTimeAndTheTraceCanGoToStandardOutput) {
  TempDir dir;
  const RunResult r = runGame(dir, "--headless --seconds 1 --dt 0.05 --trace - --data-dir " + dir.file("data"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("type":"end","frames":20,)"), std::string::npos) << r.out;
}

// The trace is what tools read: an error logged while the game starts, before the trace is
// open, must be in it too, at frame 0.
TEST(HeadlessRun, ErrorsBeforeTheFirstFrameReachTheTrace) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("data"));
  writeFile(dir.file("data/settings.db"), "this is not a database, only damage");
  const RunResult r = runGame(dir, "--headless --frames 3 --trace - --data-dir " + dir.file("data"));
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t at = r.out.find(R"({"frame":0,"t":0,"type":"error","text":")");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("corrupt", at), std::string::npos) << r.out;
  EXPECT_LT(at, r.out.find(R"("type":"scene")")) << r.out;
}

}  // namespace
