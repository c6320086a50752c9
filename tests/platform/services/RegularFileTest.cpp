/*
 * Drives RegularFile::read from both sides: paths it must refuse with an exact phrase, and inputs
 * it must hand back whole. Both tests build their files in a TempDir and read with a limit of 1000
 * bytes. The refusals run from a table that pairs a path with the kinds the caller accepts, so one
 * path can be tried under both settings. The second test then covers a file of exactly the limit
 * and a pipe fed by a background shell.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/services/RegularFile.h"
#include "support/TestFiles.h"

namespace {

using fb::RegularFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Every read ends at once with one phrase, whatever lies at the path; none of these may hang
// (a pipe without a writer) or run on (a device that never ends) or pass for an empty file
// (a read error).
TEST(RegularFileTest, WhatIsNotARegularFileOfItsSizeIsRefusedAtOnce) {
  TempDir dir;
  // Opening a pipe for reading normally blocks until a writer appears, so reaching the end of the
  // test is itself part of the check.
  ASSERT_EQ(mkfifo(dir.file("pipe.json").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder.json"));
  writeFile(dir.file("big.json"), std::string(2000, ' '));
  std::filesystem::create_symlink("loop_b.json", dir.file("loop_a.json"));
  std::filesystem::create_symlink("loop_a.json", dir.file("loop_b.json"));
  struct Case {
    std::string path;
    RegularFile::Kinds kinds;
    std::string what;
  };
  const auto only = RegularFile::Kinds::RegularOnly;
  const auto streams = RegularFile::Kinds::AlsoStreams;
  // With streams allowed, /dev/zero passes the kind check and has to be stopped by the byte limit
  // instead. The last path is built with its length, 21, because a plain literal would be cut at
  // the NUL after 16 characters.
  const Case cases[] = {
      {dir.file("pipe.json"), only, "is a named pipe, not a regular file"},
      {dir.file("folder.json"), only, "is a folder, not a regular file"},
      {dir.file("folder.json"), streams, "is a folder, not a regular file"},
      {"/dev/zero", only, "is a character device, not a regular file"},
      {"/dev/zero", streams, "is larger than 1000 bytes, the most such a file may hold"},
      {"/dev/full", streams, "is larger than 1000 bytes, the most such a file may hold"},
      {dir.file("big.json"), only, "is larger than 1000 bytes, the most such a file may hold"},
      {"/proc/self/mem", streams, "cannot read the file: Input/output error"},
      {dir.file("absent.json"), only, "cannot open the file"},
      {dir.file("loop_a.json"), only, "cannot open the file: Too many levels of symbolic links"},
      {std::string("templates/a.json\0.png", 21), only, "cannot open the file: its name holds a NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The text starts non-empty so that the final check proves a refused read clears it.
    std::string out = "stale", what;
    EXPECT_FALSE(RegularFile::read(c.path, 1000, out, what, c.kinds));
    EXPECT_EQ(what, c.what);
    EXPECT_TRUE(out.empty());
  }
}

TEST(RegularFileTest, ARegularFileOrAPipeThePlayerGaveIsReadWhole) {
  TempDir dir;
  const std::string text(1000, 'x');
  writeFile(dir.file("exact.json"), text);
  std::string out, what;
  ASSERT_TRUE(RegularFile::read(dir.file("exact.json"), 1000, out, what)) << what;
  EXPECT_EQ(out, text) << "a file of exactly the limit is read";

  // The shell's process substitution hands the game a pipe: --input <(make-script).
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  // The trailing & is needed: opening the pipe for writing blocks until a reader comes, so a
  // foreground command would keep std::system from returning.
  const std::string command = "printf 'one\\ntwo\\n' > " + dir.file("pipe") + " &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(RegularFile::read(dir.file("pipe"), 1000, out, what, RegularFile::Kinds::AlsoStreams)) << what;
  EXPECT_EQ(out, "one\ntwo\n");
}

}  // namespace
