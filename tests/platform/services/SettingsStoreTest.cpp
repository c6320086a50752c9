/*
 * Exercises SettingsStore on real folders: plain storage, damaged files, full or read-only disks,
 * grouped writes and two processes on one folder. The usual path is to open a store with a
 * recording log, write, let the store close at the end of a scope, then open the folder again to
 * see what reached the disk. Values read from the live store show the session's view, while a
 * second store on the same folder shows the saved one. The number of logged errors is checked
 * almost everywhere, because a fault should be reported once and not per write. FileSizeCap and
 * ScratchDisk supply the lack of room.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/ScratchDisk.h"
#include "support/TestFiles.h"

using testsupport::readFile;
using testsupport::RecordedLog;
using testsupport::TempDir;
using testsupport::writeFile;

namespace fs = std::filesystem;

namespace {

// Lists the files moved aside, a moved log included. Sorting puts a name before any longer name
// that begins with it, so the first entry is the database copy and its "-wal" companion comes
// later.
std::vector<std::string> corruptCopies(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.corrupt-", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Keys come from scene data and the command line; none of them may change the SQL.
const std::vector<std::pair<std::string, int>> awkwardKeys = {
    {"Level", 7},
    {"", -1},
    {"x'); DROP TABLE settings; --", 3},
    {"Schlüssel \"quoted\"", INT_MIN},
    {std::string("nul\0inside", 10), INT_MAX},
};

}  // namespace

// The inner scope closes the first store, so the second half reads what was stored and not what
// was remembered. The counts follow from the table: five awkward keys and two writes of Coin make
// seven calls heard, while deleting Level and adding Coin leaves five keys stored.
TEST(SettingsStoreTest, ValuesSurviveReopeningAndKeysStayData) {
  TempDir dir;
  RecordedLog recorder;
  std::vector<std::pair<std::string, int>> heard;
  {
    auto store = fb::SettingsStore::open(dir.path(), recorder.log);
    ASSERT_FALSE(store->inMemory());
    store->setWriteListener([&](std::string_view key, int value) { heard.emplace_back(std::string(key), value); });
    for (const auto& [key, value] : awkwardKeys) store->setInt(key, value);
    store->setInt("Coin", 5);
    store->setInt("Coin", 6);
    store->deleteKey("Level");
    EXPECT_EQ(store->getInt("Coin", 0), 6);
    EXPECT_EQ(store->getInt("Missing", 41), 41);
  }
  // Every write is heard once, in order; a deletion is not a write.
  ASSERT_EQ(heard.size(), awkwardKeys.size() + 2);
  EXPECT_EQ(heard.back(), std::make_pair(std::string("Coin"), 6));

  auto reopened = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_FALSE(reopened->inMemory());
  EXPECT_FALSE(reopened->hasKey("Level"));
  // Starts at 1 because entry 0, Level, was deleted before the store closed.
  for (std::size_t i = 1; i < awkwardKeys.size(); ++i) {
    EXPECT_TRUE(reopened->hasKey(awkwardKeys[i].first)) << i;
    EXPECT_EQ(reopened->getInt(awkwardKeys[i].first, 0), awkwardKeys[i].second) << i;
  }
  const auto stored = reopened->all();
  ASSERT_EQ(stored.size(), awkwardKeys.size());
  EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()));
  // The empty string is an ordinary key and sorts before the others.
  EXPECT_EQ(stored.front().first, "");
  EXPECT_TRUE(recorder.errors().empty());
}

// The child writes and then kills itself, so no destructor gets a chance to close the store or
// fold its log. What the parent reads afterwards must have reached the files during the setInt
// calls themselves.
TEST(SettingsStoreTest, WriteSurvivesTheProcessBeingKilled) {
  TempDir dir;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    RecordedLog recorder;
    auto store = fb::SettingsStore::open(dir.path(), recorder.log);
    store->setInt("Coin", 42);
    store->setInt("Level", 3);
    raise(SIGKILL);
    // Reached if the signal could not be raised; the parent then sees a normal exit and fails on
    // WIFSIGNALED.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The writes sit in the log, never checkpointed: they are kept by the log alone.
  EXPECT_GT(fs::file_size(dir.file("settings.db-wal")), 0u);

  RecordedLog recorder;
  auto store = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_EQ(store->getInt("Coin", 0), 42);
  EXPECT_EQ(store->getInt("Level", 0), 3);
  EXPECT_TRUE(recorder.errors().empty());
}

// One way of spoiling a data folder. The name becomes the suffix of the test's name, and the
// function receives an empty folder in which it leaves a settings.db that the store must reject.
// Lambdas without captures convert to this plain function pointer.
struct Damage {
  const char* name;
  void (*apply)(const TempDir& dir);
};

class SettingsStoreDamageTest : public ::testing::TestWithParam<Damage> {};

// Runs once per Damage: spoil the folder, open it, and expect an empty but working store, one
// error, and the old bytes kept under another name. A second opening then proves that the
// replacement is itself a sound database.
TEST_P(SettingsStoreDamageTest, DamagedDatabaseIsMovedAsideAndReplaced) {
  TempDir dir;
  GetParam().apply(dir);
  // Taken before the store opens, since opening moves this file away and puts a new one under its
  // name.
  const std::string damaged = readFile(dir.file("settings.db"));
  const bool hadLog = fs::exists(dir.file("settings.db-wal"));

  RecordedLog recorder;
  {
    auto store = fb::SettingsStore::open(dir.path(), recorder.log);
    ASSERT_FALSE(store->inMemory());
    EXPECT_TRUE(store->all().empty());
    // An empty store might still refuse writes; this value is looked for again after the reopening
    // below.
    store->setInt("Coin", 9);
  }
  const auto errors = recorder.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];

  const auto copies = corruptCopies(dir.path());
  ASSERT_FALSE(copies.empty());
  EXPECT_EQ(readFile(dir.file(copies[0])), damaged);
  if (hadLog) {
    // The log moves with its database, untouched.
    ASSERT_NE(std::find(copies.begin(), copies.end(), copies[0] + "-wal"), copies.end());
    EXPECT_EQ(readFile(dir.file(copies[0] + "-wal")), "stale log");
  }

  // A fresh recorder, because the first one already holds the error about the damage and this
  // opening must add none.
  RecordedLog again;
  auto store = fb::SettingsStore::open(dir.path(), again.log);
  EXPECT_EQ(store->getInt("Coin", 0), 9);
  EXPECT_TRUE(again.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, SettingsStoreDamageTest,
                         ::testing::Values(Damage{"NotADatabase",
                                                  [](const TempDir& dir) {
                                                    // Eight kilobytes of one letter carry no SQLite
                                                    // header, so the file cannot be taken for a
                                                    // database. The log beside it is equally
                                                    // meaningless, and its text lets the test recognise
                                                    // it after the move.
                                                    writeFile(dir.file("settings.db"), std::string(8192, 'x'));
                                                    writeFile(dir.file("settings.db-wal"), "stale log");
                                                  }},
                                           Damage{"DamagedPage",
                                                  [](const TempDir& dir) {
                                                    {
                                                      // The scope closes the store before the file is
                                                      // read, so that the pages are in settings.db and not
                                                      // still in the log. Three thousand long keys make
                                                      // the file large enough to have inner pages worth
                                                      // damaging.
                                                      RecordedLog recorder;
                                                      auto store = fb::SettingsStore::open(dir.path(), recorder.log);
                                                      for (int i = 0; i < 3000; ++i)
                                                        store->setInt("a longer key number " + std::to_string(i), i);
                                                    }
                                                    std::string bytes = readFile(dir.file("settings.db"));
                                                    ASSERT_GT(bytes.size(), 8u * 4096u);
                                                    // Overwrites bytes 8192 to 12287, the third block of
                                                    // 4096, and leaves the start of the file alone. The
                                                    // header therefore still looks right, and the damage
                                                    // shows only when the content is examined. The
                                                    // pattern varies from byte to byte: 0xA5 at 8192,
                                                    // 0xA2 at 8193.
                                                    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i)
                                                      bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
                                                    writeFile(dir.file("settings.db"), bytes);
                                                  }},
                                           // Ours is never empty once made: this one lost what it held.
                                           Damage{"EmptyFile",
                                                  [](const TempDir& dir) { writeFile(dir.file("settings.db"), ""); }},
                                           // A table that would refuse every write.
                                           Damage{"TableOfAnotherShape",
                                                  [](const TempDir& dir) {
                                                    // Goes through SQLite directly to make a healthy
                                                    // database whose settings table has other columns.
                                                    // Nothing is corrupt at the file level, so the store
                                                    // has to look at the table's shape to reject it. The
                                                    // connection is closed before the store opens the
                                                    // same file.
                                                    sqlite3* db = nullptr;
                                                    ASSERT_EQ(sqlite3_open(dir.file("settings.db").c_str(), &db),
                                                              SQLITE_OK);
                                                    ASSERT_EQ(sqlite3_exec(db,
                                                                           "CREATE TABLE settings (name TEXT, v REAL);"
                                                                           "INSERT INTO settings VALUES ('Coin', 3);",
                                                                           nullptr, nullptr, nullptr),
                                                              SQLITE_OK);
                                                    sqlite3_close(db);
                                                  }}),
                         [](const ::testing::TestParamInfo<Damage>& test) { return std::string(test.param.name); });

TEST(SettingsStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  // The copies are expected to carry the Unix time in seconds in their names. Taking the names for
  // this second and the next two keeps the collision certain even if the clock ticks over before
  // the store opens.
  const long long now = static_cast<long long>(std::time(nullptr));
  for (long long t = now; t <= now + 2; ++t) {
    writeFile(dir.file("settings.db.corrupt-" + std::to_string(t)), "earlier " + std::to_string(t));
  }
  writeFile(dir.file("settings.db"), std::string(4096, 'z'));

  RecordedLog recorder;
  auto store = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_FALSE(store->inMemory());
  for (long long t = now; t <= now + 2; ++t) {
    EXPECT_EQ(readFile(dir.file("settings.db.corrupt-" + std::to_string(t))), "earlier " + std::to_string(t));
  }
  // Three earlier copies plus the one just moved aside. There was no log file beside the database,
  // so nothing else joins the count.
  EXPECT_EQ(corruptCopies(dir.path()).size(), 4u);
}

TEST(SettingsStoreTest, UnusableDataFolderFallsBackToMemory) {
  TempDir dir;
  // A regular file cannot have children, so creating blocker/data must fail. The line after it
  // puts a folder where the database file belongs, which makes the data folder usable and the
  // database not.
  writeFile(dir.file("blocker"), "a file where a folder should be");
  fs::create_directories(dir.file("folderInTheWay/settings.db"));
  struct Case {
    const char* what;
    std::string dataDir;
  };
  const Case cases[] = {
      {"uncreatable folder", dir.file("blocker/data")},
      {"no folder", ""},
      {"database is a folder", dir.file("folderInTheWay")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder per case keeps the count of errors at one for each opening.
    RecordedLog recorder;
    auto store = fb::SettingsStore::open(c.dataDir, recorder.log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(store->path().empty());
    EXPECT_EQ(recorder.errors().size(), 1u);
    int heard = 0;
    store->setWriteListener([&](std::string_view, int) { ++heard; });
    store->setInt("Level", 4);
    EXPECT_EQ(store->getInt("Level", 1), 4);
    EXPECT_EQ(heard, 1);
    // Still one: a write to a store that lives in memory is not a failure to save, so it is not
    // reported as one.
    EXPECT_EQ(recorder.errors().size(), 1u);
  }
  // Only damage moves a file aside; a folder that merely cannot be used is left alone.
  EXPECT_TRUE(fs::is_directory(dir.file("folderInTheWay/settings.db")));
  EXPECT_TRUE(corruptCopies(dir.file("folderInTheWay")).empty());
}

namespace {

// Caps the size of any file this process writes, as a full disk would, until it goes.
class FileSizeCap {
 public:
  // Ignoring SIGXFSZ has to come before the limit is set. By default that signal ends the process
  // when a write passes the limit; ignored, the write fails with an error the store can handle.
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    set(bytes);
  }
  // The limit is put back before the signal handler, so there is no moment in which a capped write
  // could meet the default, fatal action.
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // Lowers the soft limit and keeps the saved hard one. An unprivileged process may raise its soft
  // limit back up to the hard limit but could not undo a lowered hard limit, and lift() depends on
  // that.
  void set(rlim_t bytes) {
    rlimit cap = saved_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  // Restores the limit early, while the signal stays ignored until the object goes; set() may
  // therefore be called again afterwards.
  void lift() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace

TEST(SettingsStoreTest, FailedWritesAreLoggedOnceSurvivedAndSavedLater) {
  TempDir dir;
  RecordedLog recorder;
  {
    auto store = fb::SettingsStore::open(dir.path(), recorder.log);
    ASSERT_FALSE(store->inMemory());
    store->setInt("Before", 1);
    {
      // No room for a single byte more, not even once the log has been folded into the file.
      FileSizeCap cap(0);
      // Twenty writes go round four keys, so each key fails several times and its last value
      // counts: During0 ends at 16 and During3 at 19.
      for (int i = 0; i < 20; ++i) store->setInt("During" + std::to_string(i % 4), i);
      store->deleteKey("Before");
      // Reads follow the session, not the disk: the unsaved value is returned, and the unsaved
      // deletion already hides its key.
      EXPECT_EQ(store->getInt("During3", -1), 19);
      EXPECT_FALSE(store->hasKey("Before"));
      const auto errors = recorder.errors();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("cannot save"), std::string::npos) << errors[0];
      cap.lift();
      // The first write with room again has to carry the waiting values and the waiting deletion
      // with it, as the reopened store shows below.
      store->setInt("After", 2);
    }
    EXPECT_EQ(recorder.errors().size(), 1u);
  }
  auto reopened = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_FALSE(reopened->hasKey("Before"));
  EXPECT_EQ(reopened->getInt("During0", -1), 16);
  EXPECT_EQ(reopened->getInt("During3", -1), 19);
  EXPECT_EQ(reopened->getInt("After", -1), 2);
  EXPECT_EQ(recorder.errors().size(), 1u);
}

// Left to itself the log grows to megabytes before it is folded into the file, and on a
// small disk every write then failed for good.
TEST(SettingsStoreTest, TheLogStaysSmallAndADiskFullOfItMakesRoom) {
  TempDir dir;
  RecordedLog recorder;
  {
    auto store = fb::SettingsStore::open(dir.path(), recorder.log);
    // Even turns write Coin and odd ones Level, so the last Level is 1999. Two keys rewritten a
    // thousand times each add next to nothing to the database but a new record to the log each
    // time.
    for (int i = 0; i < 2000; ++i) store->setInt(i % 2 == 0 ? "Coin" : "Level", i);
    EXPECT_LE(fs::file_size(dir.file("settings.db-wal")), 128u * 1024u);
    // The disk is full to the last byte of the log.
    FileSizeCap cap(std::max<std::uintmax_t>(fs::file_size(dir.file("settings.db-wal")), 1));
    // The log cannot grow by one byte here, so these writes fit only if its content is folded into
    // the database and its space used again. The last value is 5000 + 49 = 5049.
    for (int i = 0; i < 50; ++i) store->setInt("Coin", 5000 + i);
    EXPECT_FALSE(store->holdsUnsavedWrites());
  }
  EXPECT_TRUE(recorder.errors().empty()) << recorder.errors()[0];
  auto reopened = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_EQ(reopened->getInt("Coin", 0), 5049);
  EXPECT_EQ(reopened->getInt("Level", 0), 1999);
}

// The player's progress is on a disk that cannot be written: play with it, say so once.
TEST(SettingsStoreTest, AReadOnlyFolderPlaysTheStoredProgress) {
  // The two runs differ in what lies on the disk: the database alone, or the database with the log
  // and index of a store that was still open. In the second case the stored values must be found
  // although nothing can be written to tidy up after the earlier run.
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "left by a run that was killed" : "closed cleanly");
    testsupport::ScratchDisk disk(1 << 20);
    RecordedLog recorder;
    {
      // The files are made in an ordinary folder and copied over, so the scratch disk can be
      // turned read-only without a store having been open on it.
      TempDir made;
      auto store = fb::SettingsStore::open(made.path(), recorder.log);
      store->setInts({{"Level", 6}, {"Coin", 938}});
      // A killed run leaves its log and the log's index beside the file.
      if (killed) {
        for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"})
          fs::copy_file(made.file(name), disk.file(name));
      }
      // Closing the last connection makes SQLite fold the log into the database, which is why the
      // clean run can copy settings.db by itself. The killed run has to copy before this point,
      // while the log still exists.
      store.reset();
      if (!killed) fs::copy_file(made.file("settings.db"), disk.file("settings.db"));
    }
    std::string why;
    if (!testsupport::makeFolderReadOnly(disk, why)) GTEST_SKIP() << "no read-only folder to be had: " << why;

    auto store = fb::SettingsStore::open(disk.path(), recorder.log);
    // Read-only is not the same state as in memory: the stored progress was loaded from the file,
    // and new values are laid over it for the session.
    EXPECT_FALSE(store->inMemory());
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->getInt("Level", 1), 6);
    EXPECT_EQ(store->getInt("Coin", 0), 938);
    store->setInt("Coin", 1000);
    store->setInts({{"Level", 7}});
    EXPECT_EQ(store->getInt("Coin", 0), 1000);
    EXPECT_TRUE(store->holdsUnsavedWrites());
    const auto errors = recorder.errors();
    // One error covers the opening and both later writes.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nothing will be saved"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
  }
}

// A disk too full even to open the file for writing: the stored progress plays, the
// session's values wait, and the first write that finds room saves them all.
TEST(SettingsStoreTest, AStoreOpenedOnAFullDiskSavesOnceThereIsRoom) {
  testsupport::ScratchDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill: " << disk.why();
  RecordedLog recorder;
  // The store is a temporary, closed at the end of this statement, so its values are on the disk
  // before the ballast takes the remaining room.
  fb::SettingsStore::open(disk.path(), recorder.log)->setInts({{"Level", 6}, {"Coin", 938}, {"Key", 1}});
  {
    std::ofstream ballast(disk.file("ballast"), std::ios::binary);
    const std::string block(4096, 'x');
    // The stream turns false at the first block that does not fit, which ends the loop with the
    // disk full.
    while (ballast.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  auto store = fb::SettingsStore::open(disk.path(), recorder.log);
  EXPECT_TRUE(store->readOnly());
  EXPECT_EQ(store->getInt("Level", 1), 6);
  store->setInt("Coin", 1000);
  // Coin is written a second time while it waits. The later value, 990, must win both in the
  // session and in what is saved.
  store->setInts({{"Level", 7}, {"Coin", 990}});
  store->deleteKey("Key");
  EXPECT_TRUE(store->holdsUnsavedWrites());
  EXPECT_EQ(store->getInt("Coin", 0), 990);
  ASSERT_EQ(recorder.errors().size(), 1u);
  EXPECT_NE(recorder.errors()[0].find("saved once there is room"), std::string::npos) << recorder.errors()[0];

  fs::remove(disk.file("ballast"));
  // A write to an unrelated key is what makes the store try the disk again. It must bring along
  // Level, Coin and the deletion of Key, and turn the store from read-only into a writable one.
  store->setInt("Session", 3);
  EXPECT_FALSE(store->readOnly());
  EXPECT_FALSE(store->holdsUnsavedWrites());
  EXPECT_EQ(store->getInt("Coin", 0), 990);
  EXPECT_FALSE(store->hasKey("Key"));
  store.reset();
  // Recovering is not an error, so the count stays at the one logged when the store opened on the
  // full disk.
  EXPECT_EQ(recorder.errors().size(), 1u);
  auto reopened = fb::SettingsStore::open(disk.path(), recorder.log);
  EXPECT_EQ(reopened->getInt("Level", 0), 7);
  EXPECT_EQ(reopened->getInt("Coin", 0), 990);
  EXPECT_EQ(reopened->getInt("Session", 0), 3);
  EXPECT_FALSE(reopened->hasKey("Key"));
  EXPECT_EQ(recorder.errors().size(), 1u);
}

// Follows two groups, one saved at once and one that fails and waits. A group must reach the
// database whole or not at all: a lower Coin without its Owned2 would be a purchase paid for and
// lost.
TEST(SettingsStoreTest, KeysWrittenTogetherAreSavedAndRetriedTogether) {
  TempDir dir;
  RecordedLog recorder;
  std::vector<std::pair<std::string, int>> heard;
  {
    auto store = fb::SettingsStore::open(dir.path(), recorder.log);
    ASSERT_FALSE(store->inMemory());
    store->setWriteListener([&](std::string_view key, int value) { heard.emplace_back(std::string(key), value); });
    store->setInts({{"Coin", 90}, {"Owned1", 1}});
    EXPECT_EQ(store->getInt("Coin", 0), 90);
    {
      FileSizeCap cap(0);
      // Coin appears twice in one group. The later value stands, yet the listener hears both 40
      // and 30, and hears them although the save failed.
      store->setInts({{"Coin", 40}, {"Owned2", 1}, {"Coin", 30}});
      // The session goes on with the values; the database still holds the earlier pair.
      EXPECT_EQ(store->getInt("Coin", 0), 30);
      EXPECT_EQ(store->getInt("Owned2", 0), 1);
      EXPECT_EQ(recorder.errors().size(), 1u);
      // A second store on the folder sees what is committed, so it shows whether part of the
      // failed group slipped through: Coin must still be 90 and Owned2 absent.
      auto meanwhile = fb::SettingsStore::open(dir.path(), recorder.log);
      EXPECT_EQ(meanwhile->getInt("Coin", 0), 90);
      EXPECT_FALSE(meanwhile->hasKey("Owned2"));
      cap.lift();
    }
    // An empty group is accepted and adds nothing to what the listener hears.
    store->setInts({});
    store->setInt("Level", 2);
  }
  // The waiting group is saved along with Level but not announced again, so the list holds each
  // write once, in the order it was made.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{
                       {"Coin", 90}, {"Owned1", 1}, {"Coin", 40}, {"Owned2", 1}, {"Coin", 30}, {"Level", 2}}));
  auto reopened = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_EQ(reopened->getInt("Coin", 0), 30);
  EXPECT_EQ(reopened->getInt("Owned1", 0), 1);
  EXPECT_EQ(reopened->getInt("Owned2", 0), 1);
  EXPECT_EQ(reopened->getInt("Level", 0), 2);
}

namespace {

// Writes blocks until one no longer fits. Tests free the room again by removing the file, so they
// rely on its name, "ballast".
void fillDisk(const testsupport::ScratchDisk& disk) {
  std::ofstream ballast(disk.file("ballast"), std::ios::binary);
  const std::string block(4096, 'x');
  while (ballast.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
}

}  // namespace

// Closing a store that waits for room used to flush through statements only a writable
// store prepares, and crashed the game at exit.
TEST(SettingsStoreTest, AStoreWaitingForRoomClosesCleanlyAndSavesIfRoomCameBack) {
  for (const bool roomComesBack : {false, true}) {
    SCOPED_TRACE(roomComesBack ? "room comes back before the end" : "the disk stays full");
    testsupport::ScratchDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill: " << disk.why();
    RecordedLog recorder;
    fb::SettingsStore::open(disk.path(), recorder.log)->setInts({{"Level", 6}, {"Coin", 938}});
    fillDisk(disk);
    {
      auto store = fb::SettingsStore::open(disk.path(), recorder.log);
      ASSERT_TRUE(store->readOnly());
      store->setInts({{"Level", 7}, {"Coin", 990}});
      // The keys come back sorted, Coin before Level, although they were written the other way
      // round.
      EXPECT_EQ(store->unsavedKeys(), (std::vector<std::string>{"Coin", "Level"}));
      if (roomComesBack) fs::remove(disk.file("ballast"));
      // True means that nothing is left waiting. The room has to be freed before this call, since
      // it tries the disk and reports the outcome.
      EXPECT_EQ(store->saveWaiting(), roomComesBack);
    }
    // Runs after the store has closed, so in the run where the disk stayed full its last attempt
    // to save had no room either. Where the ballast is already gone, fs::remove simply returns
    // false.
    fs::remove(disk.file("ballast"));
    auto reopened = fb::SettingsStore::open(disk.path(), recorder.log);
    // Without room the values of the session are lost and the earlier pair remains whole: 6 with
    // 938, not a mixture of old and new.
    EXPECT_EQ(reopened->getInt("Level", 0), roomComesBack ? 7 : 6);
    EXPECT_EQ(reopened->getInt("Coin", 0), roomComesBack ? 990 : 938);
    EXPECT_EQ(recorder.errors().size(), 1u);
  }
}

// A first launch on a full disk made an empty file that saved nothing, ever, and that the
// next launch moved aside as damaged.
TEST(SettingsStoreTest, AFirstLaunchOnAFullDiskPlaysInMemoryAndSavesOnceThereIsRoom) {
  testsupport::ScratchDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill: " << disk.why();
  // The store gets a folder of its own, so that the ballast beside it does not spoil the later
  // check that the folder is empty. It is created before the disk fills, while there is still room
  // for it.
  const std::string data = disk.file("data");
  fs::create_directories(data);
  fillDisk(disk);
  RecordedLog recorder;
  {
    auto store = fb::SettingsStore::open(data, recorder.log);
    EXPECT_TRUE(store->readOnly());
    // The values do live in memory here, but inMemory() stays false because the store still means
    // to save; it is true for a folder that cannot be used.
    EXPECT_FALSE(store->inMemory());
    store->setInt("Coin", 5);
    store->setInts({{"Level", 2}, {"LevelIndex", 1}});
    EXPECT_TRUE(store->holdsUnsavedWrites());
    EXPECT_EQ(store->getInt("Level", 1), 2);
    EXPECT_FALSE(fs::exists(data + "/settings.db"));
  }
  // Closed while the disk is still full: nothing is left that could pass for a damaged store.
  EXPECT_TRUE(fs::is_empty(data));
  ASSERT_EQ(recorder.errors().size(), 1u);
  EXPECT_NE(recorder.errors()[0].find("playing in memory, saved once there is room"), std::string::npos)
      << recorder.errors()[0];

  // A second launch on the same full disk starts from nothing, as the first could save none of its
  // values. The store must still wait without leaving a file behind.
  auto store = fb::SettingsStore::open(data, recorder.log);
  store->setInt("Coin", 6);
  store->setInts({{"Level", 3}, {"LevelIndex", 2}});
  EXPECT_FALSE(fs::exists(data + "/settings.db"));
  fs::remove(disk.file("ballast"));
  // The first write to find room has to create the database and save the four waiting keys into
  // it.
  store->setInt("Session", 2);
  EXPECT_FALSE(store->readOnly());
  EXPECT_FALSE(store->holdsUnsavedWrites());
  store.reset();
  auto reopened = fb::SettingsStore::open(data, recorder.log);
  EXPECT_EQ(reopened->all(),
            (std::vector<std::pair<std::string, int>>{{"Coin", 6}, {"Level", 3}, {"LevelIndex", 2}, {"Session", 2}}));
  EXPECT_EQ(recorder.errors().size(), 2u) << "the second launch on the full disk says it once more";
  EXPECT_TRUE(corruptCopies(data).empty());
}

// A disk that fills and empties in turn used to be a line for every recovery: the fault is
// said again only once writes have worked for a while.
TEST(SettingsStoreTest, AFaultThatComesAndGoesIsSaidOnceUntilItStaysMended) {
  TempDir dir;
  RecordedLog recorder;
  // A clock the test moves by hand. The store's clock captures it by reference, so adding to it
  // passes time for the store without any sleeping.
  auto now = std::chrono::steady_clock::time_point{};
  auto store = fb::SettingsStore::open(dir.path(), recorder.log);
  store->setClock([&] { return now; });
  // Built once, outside the lambda, and lifted at once: the signal then stays ignored for the
  // whole test while the lambda switches the limit on and off.
  FileSizeCap cap(0);
  cap.lift();
  // One round is a write that fails, a write that succeeds and saves both, and one second passing.
  // The first round uses a key with a newline, so the first error logged is the one that must
  // escape it.
  const auto flap = [&](int times) {
    for (int i = 0; i < times; ++i) {
      cap.set(0);
      store->setInt(i == 0 ? "Wallet\nsplit" : "Coin", i);
      cap.lift();
      store->setInt("Coin", i + 100);
      now += std::chrono::seconds(1);
    }
  };
  flap(7);
  ASSERT_EQ(recorder.errors().size(), 1u);
  // A key from outside with a newline in it keeps the fault on its one line.
  EXPECT_EQ(recorder.errors()[0].find('\n'), std::string::npos);
  EXPECT_NE(recorder.errors()[0].find("'Wallet\\nsplit'"), std::string::npos) << recorder.errors()[0];
  // The last write that worked was at second 6 and the clock stands at 7. Adding the period less
  // two seconds makes the gap one second shorter than the period, so the next failure still
  // belongs to the same fault.
  now += fb::SettingsStore::kFaultMendedAfter - std::chrono::seconds(2);
  flap(1);
  EXPECT_EQ(recorder.errors().size(), 1u) << "mended for less than a while";
  // The write mended in the last round is now a full period and one second old, so the next
  // failure counts as new. Its three rounds add one line, not three.
  now += fb::SettingsStore::kFaultMendedAfter;
  flap(3);
  EXPECT_EQ(recorder.errors().size(), 2u) << "mended for a while, then broken again";
  EXPECT_FALSE(store->holdsUnsavedWrites());
}

TEST(SettingsStoreTest, AGroupOfWritesIsSavedTogetherAndHeardOnceSaved) {
  TempDir dir;
  RecordedLog recorder;
  auto store = fb::SettingsStore::open(dir.path(), recorder.log);
  std::vector<std::string> heard;
  store->setWriteListener([&](std::string_view key, int) { heard.emplace_back(key); });
  {
    // A group holds writes back until the outermost one closes. Closing the inner group must save
    // nothing and tell the listener nothing, which the checks before the outer brace confirm.
    fb::SettingsStore::Group outer(*store);
    store->setInt("Level", 2);
    {
      fb::SettingsStore::Group inner(*store);
      // Reading inside a group sees the group's own writes: Level is already 2, so LevelIndex
      // becomes 1.
      store->setInt("LevelIndex", store->getInt("Level", 0) - 1);
    }
    store->setInt("Session", 2);
    EXPECT_TRUE(heard.empty());
    // A separate store on the same folder looks at the disk while the group is still open.
    auto meanwhile = fb::SettingsStore::open(dir.path(), recorder.log);
    EXPECT_TRUE(meanwhile->all().empty()) << "nothing lands before the group closes";
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"Level", "LevelIndex", "Session"}));
  auto reopened = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_EQ(reopened->getInt("LevelIndex", 0), 1);
  EXPECT_TRUE(recorder.errors().empty());
}

// Two copies of the game on one folder each spent from the wallet they had read, and the
// store ended with both items for the price of one.
TEST(SettingsStoreTest, ASecondProcessOnTheFolderCannotSpendTheSameCoins) {
  TempDir dir;
  RecordedLog recorder;
  fb::SettingsStore::open(dir.path(), recorder.log)->setInt("Coin", 1000);
  // Two pipes keep the processes in step. The child opens its store and sends "r"; the parent
  // opens the second store and answers "g"; the child spends and sends "d"; the parent spends too,
  // closes its store and sends "e", which lets the child end.
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  // No store is open at this point, since the one above was a temporary. That matters because an
  // open SQLite connection must not be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    fb::Log quiet;
    quiet.setEcho(false);
    auto first = fb::SettingsStore::open(dir.path(), quiet);
    char go = 0;
    if (write(toParent[1], "r", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(2);
    // Reads 1000 and saves 900 together with the item, as the first copy on the folder.
    first->setInts({{"Coin", first->getInt("Coin", 0) - 100}, {"Owned1", 1}});
    if (write(toParent[1], "d", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(2);
    // The exit code tells the parent what happened: 2 for a broken pipe, 3 for writes left
    // unsaved, 0 for success. _exit runs no destructors, so the purchase must already be saved.
    _exit(first->holdsUnsavedWrites() ? 3 : 0);
  }
  char step = 0;
  ASSERT_EQ(read(toParent[0], &step, 1), 1);
  {
    auto second = fb::SettingsStore::open(dir.path(), recorder.log);
    ASSERT_EQ(recorder.errors().size(), 1u);
    EXPECT_NE(recorder.errors()[0].find("another copy of the game is using the data folder"), std::string::npos)
        << recorder.errors()[0];
    EXPECT_TRUE(second->readOnly());
    EXPECT_EQ(second->getInt("Coin", 0), 1000);
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    ASSERT_EQ(read(toParent[0], &step, 1), 1);
    // The second copy still counts from the 1000 it read and would leave 850. The session may go
    // on with that, but the write has to stay unsaved.
    second->setInts({{"Coin", second->getInt("Coin", 0) - 150}, {"Owned2", 1}});
    EXPECT_TRUE(second->holdsUnsavedWrites());
  }
  // Sent after the second store has closed, so that store never had the folder to itself and could
  // not save its purchase on the way out.
  ASSERT_EQ(write(toChild[1], "e", 1), 1);
  int status = 0;
  // Waiting for the child also makes sure that its hold on the folder has ended before the last
  // opening.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);

  // The first copy is gone and the folder is free again.
  auto after = fb::SettingsStore::open(dir.path(), recorder.log);
  EXPECT_FALSE(after->readOnly());
  // 1000 - 100 = 900 with the one item paid for; nothing of the second purchase is there.
  EXPECT_EQ(after->all(), (std::vector<std::pair<std::string, int>>{{"Coin", 900}, {"Owned1", 1}}));
  EXPECT_EQ(recorder.errors().size(), 1u);
}
