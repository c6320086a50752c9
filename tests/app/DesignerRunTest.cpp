// What a level designer's own runs promise: --check-data on the files named, measured by
// the spacing rules whether or not the game lists them, --level runs that keep their
// progress apart from the designer's own, and F5 in a --level window showing every mistake
// of an edit over the game until the edit is mended.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/GameRun.h"
#include "support/Screenshot.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;

using testsupport::BinaryRun;
using testsupport::runBinary;

// The game's own data, each entry linked, with a level of the designer's beside the
// shipped ones: in no list of the game.
void makeDesignerData(const TempDir& dir) {
  testsupport::linkGameData(dir);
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
    const BinaryRun run = runBinary(dir, data + c.files);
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
  const BinaryRun twice = runBinary(dir, "--headless --frames 1 --data " + dir.file("data") + " --level twice");
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err,
            "frostbeam: --level twice: data/levels/twice.json: objects[1].positon: unknown key; did you mean "
            "`position`?\n"
            "frostbeam: --level twice: data/levels/twice.json: objects[2].template: data/templates/coim.json: cannot "
            "open the file; did you mean `templates/coin.json`?\n");

  // A file is named to the check only.
  const BinaryRun stray = runBinary(dir, "--headless --frames 1 mine");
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
  const BinaryRun scratch = runBinary(dir, level, environment);
  ASSERT_EQ(scratch.status, 0) << scratch.err;
  EXPECT_FALSE(fs::exists(dir.file("home/frostbeam"))) << "the designer's own progress stays untouched";
  EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << "the scratch folder goes with the run";

  const BinaryRun kept = runBinary(dir, level + "--data-dir " + dir.file("kept"), environment);
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_TRUE(fs::exists(dir.file("kept/settings.db")));
  EXPECT_FALSE(fs::exists(dir.file("home/frostbeam/settings.db")));

  const BinaryRun player = runBinary(dir, "--headless --frames 5", environment);
  ASSERT_EQ(player.status, 0) << player.err;
  EXPECT_TRUE(fs::exists(dir.file("home/frostbeam/settings.db"))) << "a player's run keeps its progress where it did";
}

// The frame of a trace's last whole line; -1 before the first.
int64_t lastFrame(const std::string& trace) {
  const std::string text = readFile(trace);
  const size_t end = text.rfind('\n');
  if (end == std::string::npos) return -1;
  const size_t at = text.rfind("{\"frame\":", end);
  return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + 9);
}

// Waits, on a slow machine too, until the run's trace has passed `frame`.
bool waitForFrame(const std::string& trace, int64_t frame) {
  for (int i = 0; i < 6000 && lastFrame(trace) < frame; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return lastFrame(trace) >= frame;
}

// How many rows down from the top the reload panel's plate reaches in the column left of its
// text (0: no panel). The plate is dark red over whatever the game draws there.
int plateRows(const testsupport::Png& shot) {
  constexpr int kColumn = 9;  // inside the plate's margin, left of its text, at a 270 wide window
  int rows = 0;
  for (int y = shot.height - 10; y >= 0; --y, ++rows) {
    const glm::vec3 c = shot.at(kColumn, y);
    if (!(c.r > 0.2f && c.r - c.g > 0.12f && c.g < 0.2f && c.b < 0.2f)) break;
  }
  return rows;
}

// The window's F5 driven by the input script's "key" lines, with the designer's files broken
// and mended between the presses: two mistakes in two files (one a JSON error, which once
// hid the other) are both reported and on the panel; with one mended the panel shrinks to
// the other; with both mended it is gone and the level starts again as edited.
TEST(DesignerRun, F5ShowsEveryMistakeOfAnEditOverTheGameUntilItIsMended) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  TempDir dir;
  makeDesignerData(dir);
  // The templates are the designer's to edit here too.
  const fs::path templates = dir.file("data/templates");
  fs::remove(templates);
  fs::copy(fs::path(FROSTBEAM_BUILD_DIR) / "data/templates", templates, fs::copy_options::recursive);
  const std::string level = dir.file("data/levels/mine.json");
  const std::string lava = dir.file("data/templates/lava_block.json");
  const std::string goodLevel = readFile(level), goodLava = readFile(lava);
  const std::string placed = "\"position\": [1, 0, 30]";
  std::string badLevel = goodLevel, badLava = goodLava;
  badLevel.replace(badLevel.find(placed), placed.size(), "\"positon\": [1, 0, 30]");
  // The root's line loses its comma: the template no longer reads as JSON.
  const std::string root = "\"LavaBlock\" }";
  badLava.erase(badLava.find(root + ",") + root.size(), 1);

  // Each F5 comes well after the edit before it, the pictures a few frames after each.
  constexpr int64_t kPress[] = {75, 150, 225};
  constexpr int64_t kShotDelay = 6;
  std::string script;
  std::string shots;
  for (int64_t press : kPress) {
    script += "{\"frame\": " + std::to_string(press) + ", \"key\": \"f5\"}\n";
    shots += " --screenshot " + std::to_string(press + kShotDelay) + ":" + dir.file(std::to_string(press) + ".png");
  }
  script += "{\"frame\": " + std::to_string(kPress[2] + kShotDelay + 2) + ", \"quit\": true}\n";
  testsupport::writeFile(dir.file("f5.jsonl"), script);
  const std::string trace = dir.file("trace.jsonl");
  std::future<BinaryRun> run = std::async(std::launch::async, [&] {
    return runBinary(dir,
                     "--window 270x480 --dt 0.016667 --data " + dir.file("data") + " --level mine --input " +
                         dir.file("f5.jsonl") + " --watch Player --trace " + trace + shots,
                     "LP_NUM_THREADS=1");
  });
  // Each edit lands between two presses: after the picture of the one before, and with the
  // next press still ahead when it is written.
  const struct {
    int64_t after;
    const std::string* levelText;
    const std::string* lavaText;
  } edits[] = {{10, &badLevel, &badLava},
               {kPress[0] + kShotDelay, &badLevel, &goodLava},
               {kPress[1] + kShotDelay, &goodLevel, &goodLava}};
  for (size_t i = 0; i < std::size(edits); ++i) {
    ASSERT_TRUE(waitForFrame(trace, edits[i].after)) << "the run stopped before frame " << edits[i].after;
    testsupport::writeFile(level, *edits[i].levelText);
    testsupport::writeFile(lava, *edits[i].lavaText);
    ASSERT_LT(lastFrame(trace) + 1, kPress[i]) << "the machine was too slow to edit before the press";
  }
  const BinaryRun result = run.get();
  ASSERT_EQ(result.status, 0) << result.err;

  const std::string levelMistake = "data/levels/mine.json: objects[2].positon: unknown key; did you mean `position`?\n";
  const std::string lavaMistake =
      "data/templates/lava_block.json: line 4, column 3: malformed JSON: expected ',' or ']' after an array's element, "
      "got '{'\n";
  const size_t first = result.err.find("frostbeam: F5: 2 mistakes; the level plays on as it was\n");
  const size_t second = result.err.find("frostbeam: F5: 1 mistake; the level plays on as it was\n");
  ASSERT_NE(first, std::string::npos) << result.err;
  ASSERT_NE(second, std::string::npos) << result.err;
  const std::string before = result.err.substr(0, first);
  const std::string between = result.err.substr(first, second - first);
  EXPECT_NE(before.find(levelMistake), std::string::npos) << result.err;
  EXPECT_NE(before.find(lavaMistake), std::string::npos) << result.err;
  EXPECT_NE(between.find(levelMistake), std::string::npos) << result.err;
  EXPECT_EQ(between.find(lavaMistake), std::string::npos) << "a mended file is no mistake any more:\n" << result.err;
  EXPECT_NE(result.out.find("frostbeam: reloaded the data from disk\n"), std::string::npos) << result.out;

  const int rows[] = {plateRows(testsupport::readPng(dir.file("75.png"))),
                      plateRows(testsupport::readPng(dir.file("150.png"))),
                      plateRows(testsupport::readPng(dir.file("225.png")))};
  EXPECT_GT(rows[0], rows[1]) << "two mistakes take more of the panel than one";
  EXPECT_GT(rows[1], 40) << "the one mistake left is on the panel with its heading";
  EXPECT_EQ(rows[2], 0) << "a reload that works takes the panel away";

  // The broken reloads leave the level playing; the mended one starts it again.
  std::vector<int64_t> loads;
  for (const std::string& line : testsupport::readLines(trace))
    if (line.find("\"type\":\"scene\",\"name\":\"Game\"") != std::string::npos)
      loads.push_back(std::atoll(line.c_str() + 9));
  ASSERT_EQ(loads.size(), 2u) << readFile(trace).substr(0, 2000);
  EXPECT_GE(loads[1], kPress[2]);
}

}  // namespace
