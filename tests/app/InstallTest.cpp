/*
 * Installs the built game with CMake, or copies its binary alone, and runs it as a separate
 * process, judging each run by exit status, standard error and trace. Each test owns a temporary
 * folder that holds the save data, the trace and the captured error text. A test builds its
 * command with headless, runs it through shell, asserts status 0 and then lets expectGameRan read
 * the trace left behind.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;

struct Outcome {
  int status = -1;
  std::string err;
};

// A command through the shell from the root folder, so nothing is found by the working
// folder; standard error is kept.
Outcome shell(const TempDir& dir, const std::string& command) {
  // Each call with the same folder writes over this file, so the text must be read before the next
  // command runs.
  const std::string err = dir.file("stderr.txt");
  const int raw = std::system(("cd / && " + command + " 2>'" + err + "'").c_str());
  // WEXITSTATUS has a meaning just when WIFEXITED holds; otherwise -1 matches neither the 0 nor
  // the 2 the tests expect.
  return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(err)};
}

// The extra text is appended as it stands, so it must begin with a space and quote its own paths.
// The 40 frames here are the count expectGameRan looks for in the trace's end line: change both
// together.
std::string headless(const std::string& binary, const TempDir& dir, const std::string& extra = {}) {
  return "'" + binary + "' --headless --frames 40 --seed 1 --data-dir '" + dir.file("save") + "' --trace '" +
         dir.file("trace.jsonl") + "'" + extra + " >/dev/null";
}

void expectGameRan(const TempDir& dir) {
  const std::string trace = readFile(dir.file("trace.jsonl"));
  EXPECT_NE(trace.find(R"("type":"scene","name":"Loading")"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"("type":"scene","name":"Game")"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"("type":"end","frames":40)"), std::string::npos) << trace;
}

// The installed layout runs from its prefix, and again once the whole prefix has moved.
TEST(InstallTest, InstalledGameRunsFromItsPrefixAndAfterTheMove) {
  TempDir dir;
  const std::string prefix = dir.file("prefix");
  const Outcome install =
      shell(dir, "'" FROSTBEAM_CMAKE "' --install '" FROSTBEAM_BUILD_DIR "' --prefix '" + prefix + "' >/dev/null");
  ASSERT_EQ(install.status, 0) << install.err;
  EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/frostbeam"));
  EXPECT_TRUE(fs::is_regular_file(prefix + "/share/frostbeam/data/build.json"));
  EXPECT_TRUE(fs::is_regular_file(prefix + "/share/frostbeam/data/scenes/Game.json"));

  const std::string moved = dir.file("moved");
  // After the rename nothing is left at the old prefix, so a run that depended on the install path
  // would fail.
  fs::rename(prefix, moved);
  const Outcome run = shell(dir, headless(moved + "/bin/frostbeam", dir));
  ASSERT_EQ(run.status, 0) << run.err;
  expectGameRan(dir);
}

// A binary away from any data says where it looked; --data gives it the folder.
TEST(InstallTest, ABinaryWithoutDataNamesWhereItLookedAndTakesDataFromTheCommandLine) {
  TempDir dir;
  const std::string lone = dir.file("lone");
  fs::create_directories(lone);
  fs::copy_file(FROSTBEAM_BINARY, lone + "/frostbeam");

  const Outcome missing = shell(dir, headless(lone + "/frostbeam", dir));
  EXPECT_EQ(missing.status, 2);
  // The first newline being the last character means a single line. Empty text passes here too,
  // since npos equals size() - 1 then, and fails the next check.
  EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1) << missing.err;
  EXPECT_NE(missing.err.find(lone + "/data or " + dir.path() + "/share/frostbeam/data"), std::string::npos)
      << missing.err;
  EXPECT_NE(missing.err.find("--data DIR"), std::string::npos) << missing.err;

  // This folder exists but holds just the binary, so existing is not enough to be accepted as
  // data.
  const Outcome wrong = shell(dir, headless(lone + "/frostbeam", dir, " --data '" + lone + "'"));
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("--data " + lone + ": expected the game's data folder"), std::string::npos) << wrong.err;

  const Outcome given = shell(dir, headless(lone + "/frostbeam", dir, " --data '" FROSTBEAM_BUILD_DIR "/data'"));
  ASSERT_EQ(given.status, 0) << given.err;
  expectGameRan(dir);
}

}  // namespace
