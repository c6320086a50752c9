/*
 * Exercises file creation, opening, writing, closing and removal, and the choice of the data
 * folder, against a real file system. Each test works in its own temporary folder and looks at
 * results through separate helpers or the standard library, so a fault in the tested code cannot
 * hide itself. Failures are expected as a false result, a closed handle or an empty path, with the
 * reason in an optional error string. The data folder tests also change process-wide environment
 * variables, which a scoped helper restores.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/Files.h"
#include "support/TestFiles.h"

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace fs = std::filesystem;

TEST(FilesTest, SaveFileLifecycle) {
  TempDir dir;
  const std::string path = dir.file("file.data");
  EXPECT_FALSE(fb::Files::exists(path));
  ASSERT_TRUE(fb::Files::create(path));
  EXPECT_TRUE(fb::Files::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);

  // Opening and closing leaves content alone; creating again empties the file.
  writeFile(path, "kept");
  fb::FileHandle handle = fb::Files::open(path);
  ASSERT_TRUE(handle.isOpen());
  std::string content;
  EXPECT_TRUE(handle.readAll(content));
  EXPECT_EQ(content, "kept");
  EXPECT_TRUE(fb::Files::close(handle));
  EXPECT_FALSE(handle.isOpen());
  EXPECT_EQ(readFile(path), "kept");
  ASSERT_TRUE(fb::Files::create(path));
  EXPECT_EQ(readFile(path), "");

  fb::FileHandle appended = fb::Files::open(path, fb::FileMode::Append);
  EXPECT_TRUE(appended.write("a"));
  // Moving hands the open file over: the source must report itself closed, while the new handle
  // goes on appending. The final text "ab" shows that neither write was lost.
  fb::FileHandle moved = std::move(appended);
  EXPECT_FALSE(appended.isOpen());
  EXPECT_TRUE(moved.write("b"));
  EXPECT_TRUE(moved.close());
  EXPECT_EQ(readFile(path), "ab");

  EXPECT_TRUE(fb::Files::remove(path));
  EXPECT_FALSE(fb::Files::exists(path));
}

TEST(FilesTest, FailuresReturnFalseWithAReason) {
  TempDir dir;
  fs::create_directories(dir.file("folder"));
  std::string error;

  // Creating a file does not create its parent folder, and the reason must name the path.
  EXPECT_FALSE(fb::Files::create(dir.file("missing/file.data"), &error));
  EXPECT_NE(error.find("missing/file.data"), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(fb::Files::open(dir.file("absent"), fb::FileMode::Read, &error).isOpen());
  EXPECT_FALSE(error.empty());

  // A folder is not a file: not "existing", not opened, not removed.
  EXPECT_FALSE(fb::Files::exists(dir.file("folder")));
  EXPECT_FALSE(fb::Files::create(dir.file("folder"), &error));
  EXPECT_FALSE(fb::Files::open(dir.file("folder"), fb::FileMode::Read, &error).isOpen());
  EXPECT_FALSE(fb::Files::remove(dir.file("folder"), &error));
  EXPECT_TRUE(fs::is_directory(dir.file("folder")));

  error.clear();
  EXPECT_FALSE(fb::Files::remove(dir.file("absent"), &error));
  EXPECT_FALSE(error.empty());

  // A handle that never held a file is closed from the start, so closing and writing both report
  // failure rather than doing nothing quietly.
  fb::FileHandle closed;
  EXPECT_FALSE(fb::Files::close(closed, &error));
  EXPECT_FALSE(closed.write("x"));

  // A write the device refuses shows when the handle is closed.
  fb::FileHandle full = fb::Files::open("/dev/full", fb::FileMode::Write, nullptr, fb::RegularFile::Kinds::AlsoStreams);
  ASSERT_TRUE(full.isOpen());
  // The result is not checked because a small write may only reach a buffer; the device's refusal
  // has to surface at the latest on close.
  full.write("data");
  EXPECT_FALSE(fb::Files::close(full, &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

// A named pipe or a device where the game keeps a file (the save file, the events log)
// would hang it on the open or the first write: every mode refuses it at once, and empties
// nothing on the way.
TEST(FilesTest, OnlyRegularFilesAreOpenedUnlessAStreamIsAskedFor) {
  TempDir dir;
  // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would wait
  // forever and hang the test.
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  for (const std::string& path : {dir.file("pipe"), std::string("/dev/full"), std::string("/dev/zero")}) {
    for (fb::FileMode mode : {fb::FileMode::Read, fb::FileMode::Write, fb::FileMode::Append}) {
      SCOPED_TRACE(path + " mode " + std::to_string(static_cast<int>(mode)));
      std::string error;
      EXPECT_FALSE(fb::Files::open(path, mode, &error).isOpen());
      EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
      // The reason must stay on one line so that it fits a line-based log.
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
  std::string error;
  EXPECT_FALSE(fb::Files::create(dir.file("pipe"), &error));
  EXPECT_NE(error.find(dir.file("pipe") + "': it is a named pipe, not a regular file"), std::string::npos) << error;

  // Write mode still empties a regular file, but only once it is known to be one.
  testsupport::writeFile(dir.file("kept"), "old");
  fb::FileHandle kept = fb::Files::open(dir.file("kept"), fb::FileMode::Write);
  ASSERT_TRUE(kept.isOpen());
  EXPECT_TRUE(kept.write("new") && kept.close());
  EXPECT_EQ(testsupport::readFile(dir.file("kept")), "new");
}

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before the variable is changed, since the pointer from
    // getenv may not survive setenv or unsetenv. A variable that was not set leaves saved_ empty,
    // and the destructor then unsets it again.
    if (const char* old = std::getenv(name)) saved_ = old;
    // No value means the variable is removed, while an empty string sets it to nothing; the folder
    // cases need both.
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after another scope had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> saved_;
};

}  // namespace

TEST(FilesTest, DataFolderResolutionOrder) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string overrideDir;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  // The cases run from highest to lowest priority: the explicit folder, then an absolute
  // XDG_DATA_HOME, then HOME. The first also shows that a trailing slash is dropped and that
  // nested folders are created.
  const Case cases[] = {
      {"override wins", dir.file("custom/deep/"), dir.file("xdg"), dir.file("home"), dir.file("custom/deep")},
      {"XDG_DATA_HOME", "", dir.file("xdg"), dir.file("home"), dir.file("xdg/frostbeam")},
      {"relative XDG_DATA_HOME is ignored", "", "relative/xdg", dir.file("home"),
       dir.file("home/.local/share/frostbeam")},
      {"empty XDG_DATA_HOME is ignored", "", "", dir.file("home"), dir.file("home/.local/share/frostbeam")},
      {"HOME", "", std::nullopt, dir.file("home"), dir.file("home/.local/share/frostbeam")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    // Starts with leftover text to prove that success clears the error string.
    std::string error = "stale";
    const std::string folder = fb::Files::resolveDataFolder(c.overrideDir, &error);
    EXPECT_EQ(folder, c.expected);
    // The folder must exist on return. The last three cases resolve to the same path, so the final
    // two also cover a folder that is already there.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(error, "");
  }
}

TEST(FilesTest, DataFolderThatCannotBeCreatedIsReported) {
  TempDir dir;
  // A regular file cannot have children, so creating a folder beneath it must fail. The chosen
  // path is still returned, and only the error tells of the failure.
  writeFile(dir.file("blocker"), "");
  std::string error;
  const std::string folder = fb::Files::resolveDataFolder(dir.file("blocker/data"), &error);
  EXPECT_EQ(folder, dir.file("blocker/data"));
  EXPECT_NE(error.find("blocker/data"), std::string::npos) << error;

  // With no override and neither variable set there is nothing to build a path from, so the result
  // is empty.
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  EXPECT_EQ(fb::Files::resolveDataFolder("", &error), "");
  EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}
