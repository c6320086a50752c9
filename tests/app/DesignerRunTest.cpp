// What a level designer's own runs promise: --check-data on the files named, measured by
// the spacing rules whether or not the game lists them, and --level runs that keep their
// progress apart from the designer's own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The game binary with these arguments, its environment prefixed (VAR=value ...).
RunResult runGame(const TempDir& dir, const std::string& args, const std::string& environment = "") {
  const std::string command = environment + " '" + std::string(FROSTBEAM_BINARY) + "' " + args + " >'" +
                              dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  const int raw = std::system(command.c_str());
  return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out.txt")),
                   readFile(dir.file("err.txt"))};
}

// The game's own data, each entry linked, with a level of the designer's beside the
// shipped ones: in no list of the game.
void makeDesignerData(const TempDir& dir) {
  const fs::path shipped = fs::path(FROSTBEAM_BUILD_DIR) / "data";
  fs::create_directories(dir.file("data/levels"));
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "levels")
      fs::create_symlink(fs::canonical(entry.path()), fs::path(dir.file("data")) / entry.path().filename());
  for (const fs::directory_entry& level : fs::directory_iterator(shipped / "levels"))
    fs::create_symlink(fs::canonical(level.path()), fs::path(dir.file("data/levels")) / level.path().filename());
  fs::copy_file(fs::path(FROSTBEAM_TEST_DIR) / "app/fixtures/unlisted_level.json", dir.file("data/levels/mine.json"));
}

TEST(DesignerRun, CheckDataMeasuresTheNamedFilesByTheSpacingRulesListedOrNot) {
  TempDir dir;
  makeDesignerData(dir);
  const std::string data = "--check-data --data " + dir.file("data") + " ";
  const std::string offCentre =
      "data/levels/mine.json: sliding box at z 30: placed at x 1, off the centre line (docs/levels.md)\n";
  struct Case {
    std::string files;
    int status;
    std::string err;
    std::string out;
  };
  const Case cases[] = {
      // Not listed: measured as a level after the first ones (18 between its two hazards is
      // no fault there), where the whole-folder check only loads it.
      {dir.file("data/levels/mine.json"), 2, offCentre, "frostbeam: --check-data: 1 file, 1 error\n"},
      {"mine level_01", 2, offCentre, "frostbeam: --check-data: 2 files, 1 error\n"},
      {"levels/level_01.json", 0, "", "frostbeam: --check-data: 1 file, 0 errors\n"},
      {"", 0, "", ""},
      {"mnie", 2,
       "mnie: cannot open the file (give a path, or a level's name as --level takes it); did you mean "
       "`levels/mine.json`?\n",
       ""},
      {dir.file("out.txt"), 2,
       dir.file("out.txt") + ": expected a file inside the game's data folder " +
           fs::canonical(dir.file("data")).string() + "\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    const RunResult run = runGame(dir, data + c.files);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    if (!c.out.empty()) {
      EXPECT_EQ(run.out, c.out);
    }
  }
  // A level with two mistakes stops a --level run with both, not only the first.
  testsupport::writeFile(dir.file("data/levels/twice.json"), R"({ "objects": [ { "id": "level" },
      { "template": "templates/coin.json", "parent": "level", "positon": [0, 0.9, 10] },
      { "template": "templates/coim.json", "parent": "level" } ] })");
  const RunResult twice = runGame(dir, "--headless --frames 1 --data " + dir.file("data") + " --level twice");
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err,
            "frostbeam: --level twice: data/levels/twice.json: objects[1].positon: unknown key; did you mean "
            "`position`?\n"
            "frostbeam: --level twice: data/levels/twice.json: objects[2].template: data/templates/coim.json: cannot "
            "open the file; did you mean `templates/coin.json`?\n");

  // A file is named to the check only.
  const RunResult stray = runGame(dir, "--headless --frames 1 mine");
  EXPECT_EQ(stray.status, 2);
  EXPECT_EQ(stray.err, "frostbeam: mine: unknown option (files are named to --check-data only)\n");
}

// A designer's test runs grew their own wallet: a --level run now keeps its progress in a
// scratch folder of its own, gone when it ends, unless --data-dir names one.
TEST(DesignerRun, LevelRunsKeepTheirProgressInAScratchFolderUnlessOneIsGiven) {
  TempDir dir;
  fs::create_directories(dir.file("tmp"));
  const std::string environment = "XDG_DATA_HOME='" + dir.file("home") + "' TMPDIR='" + dir.file("tmp") + "'";
  // Long enough for the first pickups of the runway: the wallet is written.
  const std::string level = "--headless --autoplay --seed 1 --seconds 4 --level level_01 ";
  const RunResult scratch = runGame(dir, level, environment);
  ASSERT_EQ(scratch.status, 0) << scratch.err;
  EXPECT_FALSE(fs::exists(dir.file("home/frostbeam"))) << "the designer's own progress stays untouched";
  EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << "the scratch folder goes with the run";

  const RunResult kept = runGame(dir, level + "--data-dir " + dir.file("kept"), environment);
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_TRUE(fs::exists(dir.file("kept/settings.db")));
  EXPECT_FALSE(fs::exists(dir.file("home/frostbeam/settings.db")));

  const RunResult player = runGame(dir, "--headless --frames 5", environment);
  ASSERT_EQ(player.status, 0) << player.err;
  EXPECT_TRUE(fs::exists(dir.file("home/frostbeam/settings.db"))) << "a player's run keeps its progress where it did";
}

}  // namespace
