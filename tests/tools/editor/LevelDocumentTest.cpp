// A level file held line by line: every shipped level reads and writes back byte for byte,
// an edit changes only its own line, and a file the editor cannot hold is refused with
// where and why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/editor/LevelDocument.h"

namespace {

std::string levelsFolder() { return std::string(FROSTBEAM_TEST_DIR) + "/../data/levels"; }

std::vector<std::string> shippedLevelFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(levelsFolder()))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> rows(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) out.push_back(row);
  return out;
}

TEST(LevelDocument, EveryShippedLevelWritesBackByteForByte) {
  const std::vector<std::string> files = shippedLevelFiles();
  ASSERT_GE(files.size(), 15u);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(path, error)) << error;
    EXPECT_EQ(doc.text(), bytesOf(path));
    // Every line the editor would write afresh is written as the shipped files write it, so
    // an edit of any of its keys shows in a diff as that key alone.
    for (size_t i = 0; i < doc.size(); ++i)
      EXPECT_EQ(LevelDocument::write(doc.line(i).json), doc.line(i).text) << "line " << i + 2;
  }
}

TEST(LevelDocument, AnEditChangesOnlyItsOwnLineAndKeepsItsOtherKeys) {
  const std::string path = levelsFolder() + "/level_03.json";
  LevelDocument doc;
  std::string error;
  ASSERT_TRUE(doc.load(path, error)) << error;
  // An instance with overrides, so that keeping its other keys is seen.
  size_t index = 0;
  for (size_t i = 0; i < doc.size(); ++i)
    if (doc.line(i).json.contains("overrides")) index = i;
  ASSERT_GT(index, 0u);
  const LevelDocument::Json before = doc.line(index).json;
  LevelDocument::Json moved = before;
  LevelDocument::setVec3(moved, "position", LevelDocument::position(before) + fb::Vec3(0.5f, 0, 2.5f));
  doc.replace(index, {moved, {}});

  const std::vector<std::string> was = rows(bytesOf(path)), now = rows(doc.text());
  ASSERT_EQ(was.size(), now.size());
  std::vector<size_t> changed;
  for (size_t i = 0; i < was.size(); ++i)
    if (was[i] != now[i]) changed.push_back(i);
  EXPECT_EQ(changed, std::vector<size_t>{index + 1});
  LevelDocument::Json keys = moved;
  keys.erase("position");
  LevelDocument::Json kept = before;
  kept.erase("position");
  EXPECT_EQ(keys.dump(), kept.dump());  // the same keys in the same order

  // Put back as it was read, the file is the same bytes again.
  doc.replace(index, {before, {}});
  EXPECT_EQ(doc.text(), bytesOf(path));
}

TEST(LevelDocument, NumbersAreWrittenAsADesignerWouldWriteThem) {
  struct Case {
    float value;
    const char* written;
  };
  const Case cases[] = {{0.0f, "0"},     {-0.0f, "0"},  {20.0f, "20"},        {-2.0f, "-2"},   {0.9f, "0.9"},
                        {47.5f, "47.5"}, {1.2f, "1.2"}, {0.1f + 0.2f, "0.3"}, {1e-3f, "0.001"}};
  for (const Case& c : cases) EXPECT_EQ(LevelDocument::number(c.value).dump(), c.written) << c.value;
}

TEST(LevelDocument, AFileLaidOutOtherwiseLoadsAndIsWrittenInTheShippedLayout) {
  const std::string text =
      "{\n  \"objects\": [\n    {\"id\": \"level\"},\n    {\"template\": \"templates/coin.json\",\n"
      "     \"parent\": \"level\", \"position\": [0, 0.9, 10]}\n  ]\n}";
  LevelDocument doc;
  std::string error;
  ASSERT_TRUE(doc.fromText(text, "data/levels/pretty.json", error)) << error;
  EXPECT_EQ(doc.text(),
            "{ \"objects\": [\n  {\"id\": \"level\"},\n"
            "  {\"template\": \"templates/coin.json\", \"parent\": \"level\", \"position\": [0, 0.9, 10]}\n] }\n");
  EXPECT_EQ(doc.rootId(), "level");
}

TEST(LevelDocument, AFileItCannotHoldIsRefusedWithWhereAndWhy) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const std::string f = "data/levels/bad.json";
  const Case cases[] = {
      {"a missing comma", "{ \"objects\": [\n  {\"id\": \"level\"}\n  {\"id\": \"x\"}\n] }\n",
       f + ": line 3, column 3: malformed JSON: syntax error while parsing array - unexpected '{'; expected ']'"},
      {"not an object", "[1, 2]", f + ": expected an object with an \"objects\" array"},
      {"objects not an array", "{\"objects\": {}}", f + ": expected an object with an \"objects\" array"},
      {"an entry that is no object", "{\"objects\": [{\"id\": \"level\"}, 3]}", f + ": objects[1]: expected an object"},
      {"a key beside the objects", "{\"objects\": [], \"notes\": \"x\"}",
       f + ": notes: unknown key; a level file holds only \"objects\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelDocument doc;
    std::string error;
    EXPECT_FALSE(doc.fromText(c.text, f, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(doc.size(), 0u);
  }
  LevelDocument doc;
  std::string error;
  EXPECT_FALSE(doc.load("/nonexistent/level.json", error));
  EXPECT_EQ(error, "/nonexistent/level.json: cannot open the file");
}

}  // namespace
