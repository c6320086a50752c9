/*
 * Runs the manager of the save file against real temporary folders and checks what it leaves on
 * disk and which errors it logs. Its work happens while a scene starts, so each test builds a
 * fixture on a folder, goes through runFileManager and then looks at the files. Two fixtures on
 * one folder stand for two launches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "progress/FileManager.h"

namespace {

using gameflow_test::GameFixture;
using gameflow_test::readFile;
using gameflow_test::TempDir;

// One scene with a FileManager, run to its first-active moment; the error lines it wrote.
std::vector<std::string> runFileManager(GameFixture& f, const std::string& dataPath = "/file.data",
                                        FileManager** out = nullptr) {
  // Recording starts before the scene, since the file is made while it starts. The path is set in
  // the callback handed to startWith.
  testsupport::LogRecorder log(f.e().log());
  FileManager& files = f.startWith<FileManager>("GameManager", [&](FileManager& m) { m.dataPath = dataPath; });
  f.frames(1);
  if (out) *out = &files;
  std::vector<std::string> errors = log.errors();
  // The recorder dies with this function but the engine lives on, so the errors are copied out and
  // the log's sink is cleared.
  f.e().log().setSink({});
  return errors;
}

TEST(FileManagerTest, CreatesAnEmptySaveFileOnceAndLeavesItAloneAfterwards) {
  TempDir dir;
  const std::string path = dir.file("file.data");
  {
    GameFixture f(dir.path());
    EXPECT_TRUE(runFileManager(f).empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
  // Written between the two launches: a second creation would empty the file and lose this text.
  std::ofstream(path) << "kept";
  {
    GameFixture f(dir.path());
    EXPECT_TRUE(runFileManager(f).empty());
    EXPECT_EQ(readFile(path), "kept");
  }
}

TEST(FileManagerTest, AFileSystemFaultIsLoggedAndTheGameGoesOn) {
  TempDir dir;
  // A folder where the file should be: it does not count as the file, and cannot be made one.
  std::filesystem::create_directory(dir.file("file.data"));
  GameFixture f(dir.path());
  // This fixture also serves the later loads, and the fault is remembered across its scenes: one
  // error here, none in the three reloads below.
  const auto errors = runFileManager(f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("file.data"), std::string::npos) << errors[0];
  f.frames(2);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("file.data")));
  // Every scene load makes sure of the file again; the same fault is not said again.
  for (int load = 0; load < 3; ++load) EXPECT_TRUE(runFileManager(f).empty()) << "load " << load;
}

TEST(FileManagerTest, ANameThatLeavesTheDataFolderIsRefused) {
  const char* names[] = {"/../escaped.data", "/sub/file.data", "file.data", "/", "/..", "/a\\b"};
  for (const char* name : names) {
    TempDir root;
    // The data folder sits one level down, so a name that climbs out would leave its file inside
    // the temporary root, where the check can find it. The sub folder exists so that a missing
    // folder cannot be what stops the second name.
    const std::string data = root.path() + "/data";
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(data + "/sub");
    GameFixture f(data);
    const auto errors = runFileManager(f, name);
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_NE(errors[0].find("dataPath"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/escaped.data")) << name;
    EXPECT_FALSE(std::filesystem::exists(data + "/sub/file.data")) << name;
    EXPECT_FALSE(std::filesystem::exists(data + "/file.data")) << name;
  }
}

TEST(FileManagerTest, DeleteRemovesTheFileAndARunKeptInMemoryTouchesNothing) {
  TempDir dir;
  {
    GameFixture f(dir.path());
    FileManager* files = nullptr;
    runFileManager(f, "/file.data", &files);
    ASSERT_TRUE(std::filesystem::exists(dir.file("file.data")));
    files->Delete();
    EXPECT_FALSE(std::filesystem::exists(dir.file("file.data")));
  }
  GameFixture memoryOnly;
  EXPECT_TRUE(runFileManager(memoryOnly).empty());
  // With no data folder, the bare path would point at the root of the file system, so that is
  // where a stray file would appear.
  EXPECT_FALSE(std::filesystem::exists("/file.data"));
}

}  // namespace
