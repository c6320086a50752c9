/*
 * Checks where a picture comes from when several sources share its name, and what is logged when
 * none can give it. A picture added in code wins over a PNG in the folder, and a PNG wins over a
 * built-in. Most tests build a Catalog over a folder, ask for pictures by name, then look at the
 * error lines recorded so far. Two counters tell a renderer about changes: the revision of one
 * picture and the generation of the whole catalog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/ui/BuiltinPictures.h"
#include "platform/ui/PictureCatalog.h"
#include "support/LogRecorder.h"

namespace {

const std::string kFolder = FROSTBEAM_TEST_DIR "/platform/ui/fixtures/pictures";

// A catalog over a folder that keeps the error lines it writes.
struct Catalog {
  // The log must stay declared before the catalog: members are built in this order and destroyed
  // in reverse, and the catalog is given the log's address.
  testsupport::RecordedLog log;
  fb::PictureCatalog pictures;

  // The built-ins are added here, so a generation read by a test already includes them, and tests
  // compare against a starting value rather than a fixed number.
  explicit Catalog(const std::string& folder = kFolder) : pictures(folder, "data/pictures", &log.log) {
    fb::addBuiltinPictures(pictures);
  }
  std::vector<std::string> errors() const { return log.errors(); }
};

// Four bytes a pixel, rows stored one after another from the top. In the 3x2 Dot, x 2 in row 1
// starts at (1 * 3 + 2) * 4 = 20, so its alpha is byte 23, the last of 24. The position must lie
// inside the picture, as nothing here checks it.
std::vector<std::uint8_t> pixel(const fb::Picture& p, int x, int row) {
  const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
  return {p.rgba[at], p.rgba[at + 1], p.rgba[at + 2], p.rgba[at + 3]};
}

TEST(PictureCatalog, APngFileGivesItsSizeAndPixelsTopRowFirst) {
  Catalog c;
  const fb::Picture* dot = c.pictures.find("Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 3);
  EXPECT_EQ(dot->height, 2);
  EXPECT_EQ(dot->size(), fb::Vec2(3, 2));
  EXPECT_EQ(pixel(*dot, 0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*dot, 2, 0), (std::vector<std::uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*dot, 0, 1), (std::vector<std::uint8_t>{255, 255, 255, 255}));
  // Only the alpha is compared, as the colour of a fully clear pixel cannot be seen.
  EXPECT_EQ(pixel(*dot, 2, 1)[3], 0);
  EXPECT_EQ(c.pictures.find("Dot"), dot) << "loaded once";
  EXPECT_TRUE(c.errors().empty());
}

TEST(PictureCatalog, BuiltInsAreThereWithoutArtFiles) {
  Catalog c("/nonexistent");
  struct Case {
    const char* name;
    int size;
  };
  for (const Case k : {Case{"White", 4}, Case{"Circle", 64}, Case{"Coin", 96}, Case{"Key", 96}, Case{"Chest", 192},
                       Case{"Panel", 128}}) {
    const fb::Picture* p = c.pictures.find(k.name);
    ASSERT_NE(p, nullptr) << k.name;
    EXPECT_EQ(p->width, k.size) << k.name;
    EXPECT_EQ(p->height, k.size) << k.name;
    // Four bytes for each pixel of a square: Circle needs 64 * 64 * 4 = 16384.
    EXPECT_EQ(p->rgba.size(), static_cast<size_t>(k.size * k.size * 4)) << k.name;
  }
  const fb::Picture& coin = *c.pictures.find("Coin");
  EXPECT_EQ(pixel(coin, 0, 0)[3], 0) << "the corner of a disc is clear";
  const std::vector<std::uint8_t> middle = pixel(coin, 48, 48);
  EXPECT_EQ(middle[3], 255);
  EXPECT_GT(middle[0], middle[2]) << "gold";
  EXPECT_TRUE(c.errors().empty()) << "a missing file is no error while a built-in stands in";
}

TEST(PictureCatalog, APngReplacesTheBuiltInOfItsName) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "frostbeam-ui-pictures";
  std::filesystem::create_directories(dir);
  // Overwriting lets the test run again when a failed assertion skipped the cleanup at its end and
  // left the file behind.
  std::filesystem::copy_file(kFolder + "/Dot.png", dir / "Circle.png",
                             std::filesystem::copy_options::overwrite_existing);
  Catalog c(dir.string());
  const fb::Picture* circle = c.pictures.find("Circle");
  ASSERT_NE(circle, nullptr);
  // Dot.png is 3 wide and the built-in Circle 64, so the width tells which of the two was found.
  EXPECT_EQ(circle->width, 3);
  std::filesystem::remove_all(dir);
}

// A scene's pictures are read while it loads, not on its first frames; one with no file may
// still be made in code before anything draws it.
TEST(PictureCatalog, PrefetchReadsFilesAndStaysQuietAboutMissingOnes) {
  Catalog c;
  c.pictures.prefetch("Dot");
  // No file has this name. The quiet miss must not settle the matter, or the picture added below
  // could not be found afterwards.
  c.pictures.prefetch("Later");
  EXPECT_NE(c.pictures.findLoaded("Dot"), nullptr);
  EXPECT_TRUE(c.errors().empty());
  EXPECT_TRUE(c.pictures.addPicture("Later", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_NE(c.pictures.find("Later"), nullptr);
  EXPECT_EQ(c.pictures.find("Never"), nullptr);
  EXPECT_EQ(c.errors().size(), 1u) << "the first real use of a missing picture is reported";
}

// The whole folder is read while a scene loads, so a skin or a panel that asks for a picture
// later never waits for the disk; a broken file is reported then, once.
TEST(PictureCatalog, PrefetchFolderReadsEveryPngOnce) {
  Catalog c;
  const std::uint32_t before = c.pictures.generation();
  c.pictures.prefetchFolder();
  EXPECT_NE(c.pictures.findLoaded("Dot"), nullptr);
  EXPECT_GT(c.pictures.generation(), before);
  // The folder holds a file that cannot be decoded. Exactly one line is expected here, and the
  // next check indexes it.
  ASSERT_EQ(c.errors().size(), 1u);
  EXPECT_NE(c.errors()[0].find("data/pictures/Broken.png"), std::string::npos) << c.errors()[0];
  // Taken after the first pass, so an equal value later proves that neither the second pass nor
  // the lookup of Broken loaded anything. The failure is remembered as well, which keeps the error
  // count at one.
  const std::uint32_t loaded = c.pictures.generation();
  c.pictures.prefetchFolder();
  EXPECT_EQ(c.pictures.find("Broken"), nullptr);
  EXPECT_EQ(c.pictures.generation(), loaded) << "nothing read twice";
  EXPECT_EQ(c.errors().size(), 1u);

  Catalog none("/nonexistent");
  none.pictures.prefetchFolder();
  EXPECT_TRUE(none.errors().empty());
}

TEST(PictureCatalog, MadeInCodeAndReplaced) {
  Catalog c;
  const std::uint32_t generation = c.pictures.generation();
  EXPECT_TRUE(c.pictures.addPicture("Dot", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}));
  const fb::Picture* p = c.pictures.find("Dot");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 1) << "a picture made in code wins over a file of its name";
  // Copied out as a number, because the second addPicture replaces the picture and the pointer
  // should not be relied on after it.
  const std::uint32_t first = p->revision;
  const std::uint8_t two[] = {9, 9, 9, 9, 8, 8, 8, 8};
  EXPECT_TRUE(c.pictures.addPicture("Dot", 2, 1, two));
  EXPECT_EQ(c.pictures.find("Dot")->width, 2);
  EXPECT_GT(c.pictures.find("Dot")->revision, first) << "so a renderer knows to upload again";
  // One step for each addPicture. The lookups in between do not count, as the picture is already
  // there.
  EXPECT_EQ(c.pictures.generation(), generation + 2) << "and one that copies them all knows to look";
  EXPECT_TRUE(c.errors().empty());
}

TEST(PictureCatalog, BadPicturesAreRefusedAndLoggedOnce) {
  struct Case {
    const char* what;
    std::function<bool(fb::PictureCatalog&)> act;
    std::string error;
    // Entries that leave this out get true. The two addPicture cases set false, since each refused
    // call is logged again.
    bool lookup = true;  // a name looked for is reported the first time only
  };
  const Case cases[] = {
      {"a missing file", [](fb::PictureCatalog& p) { return p.find("Nothing") != nullptr; },
       "data/pictures/Nothing.png: no picture \"Nothing\" (the file does not exist)"},
      {"a file that is no PNG", [](fb::PictureCatalog& p) { return p.find("Broken") != nullptr; },
       "data/pictures/Broken.png: cannot read the picture \"Broken\""},
      {"a name that climbs out of the folder",
       [](fb::PictureCatalog& p) { return p.find("../scenes/Menu") != nullptr; },
       "picture \"../scenes/Menu\": expected a plain name (letters, digits, spaces, '-', '_', '.')"},
      {"a name with a folder", [](fb::PictureCatalog& p) { return p.find("sub/Dot") != nullptr; },
       "picture \"sub/Dot\": expected a plain name (letters, digits, spaces, '-', '_', '.')"},
      {"a hidden file's name", [](fb::PictureCatalog& p) { return p.find(".Dot") != nullptr; },
       "picture \".Dot\": expected a plain name (letters, digits, spaces, '-', '_', '.')"},
      {"pixels that do not match the size",
       [](fb::PictureCatalog& p) { return p.addPicture("Small", 2, 2, std::vector<std::uint8_t>(15)); },
       "picture \"Small\": expected 16 bytes of RGBA, got 15", false},
      {"an empty size", [](fb::PictureCatalog& p) { return p.addPicture("Flat", 0, 2, std::vector<std::uint8_t>{}); },
       "picture \"Flat\": expected a size from 1 to 8192 pixels, got 0x2", false},
  };
  for (const Case& k : cases) {
    Catalog c;
    EXPECT_FALSE(k.act(c.pictures)) << k.what;
    // The second call shows how repeats are logged: a failed lookup leaves one line in total,
    // while two refused addPicture calls leave two. For "Small", 2 * 2 * 4 = 16 bytes are needed
    // and 15 are given.
    k.act(c.pictures);
    ASSERT_FALSE(c.errors().empty()) << k.what;
    // Only the start of the line is compared, so an entry may leave out what follows, such as the
    // decoder's reason.
    EXPECT_EQ(c.errors()[0].substr(0, k.error.size()), k.error) << k.what;
    EXPECT_EQ(c.errors().size(), k.lookup ? 1u : 2u) << k.what;
  }
  Catalog c;
  EXPECT_EQ(c.pictures.find(""), nullptr);
  EXPECT_TRUE(c.errors().empty()) << "no picture asked for, nothing to report";
}

// The folder's pictures.json gives nine-slice borders; code gives the built-ins theirs, and
// the file wins over both. A file with a mistake is one error line naming the place, and
// then no picture has a border from it.
TEST(PictureCatalog, BordersComeFromTheCatalogFileOverWhatCodeGives) {
  struct Case {
    const char* what;
    const char* file;  // null: no file
    fb::Vec4 dot;      // Dot.png's border
    fb::Vec4 panel;    // the built-in Panel's border
    const char* error;
  };
  // One number sets all four sides. Cases that expect this value show that the file gave Panel no
  // border and the one from code stayed.
  const fb::Vec4 builtinPanel(33.0f);
  // A mistake anywhere drops the whole file: in the "twice" case the first entry is fine by
  // itself, yet Dot's border stays 0 and not 1.
  const Case cases[] = {
      {"no file", nullptr, fb::Vec4(0.0f), builtinPanel, ""},
      {"four sides and one for all",
       R"({ "pictures": [ { "name": "Dot", "border": [1, 0, 1, 0.5] }, { "name": "Panel", "border": 12 } ] })",
       fb::Vec4(1, 0, 1, 0.5f), fb::Vec4(12.0f), ""},
      {"a negative side", R"({ "pictures": [ { "name": "Dot", "border": [1, -2, 1, 0] } ] })", fb::Vec4(0.0f),
       builtinPanel, "data/pictures/pictures.json: pictures[0].border[1]: expected pixels from 0 to 8192"},
      {"a name that is a path", R"({ "pictures": [ { "name": "../Dot", "border": 1 } ] })", fb::Vec4(0.0f),
       builtinPanel, "data/pictures/pictures.json: pictures[0].name: expected a picture name"},
      {"twice", R"({ "pictures": [ { "name": "Dot", "border": 1 }, { "name": "Dot", "border": 2 } ] })", fb::Vec4(0.0f),
       builtinPanel, "data/pictures/pictures.json: pictures[1].name: \"Dot\" is given a border twice"},
      {"not numbers", R"({ "pictures": [ { "name": "Dot", "border": "wide" } ] })", fb::Vec4(0.0f), builtinPanel,
       "data/pictures/pictures.json: pictures[0].border: expected"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "frostbeam-ui-borders";
    // Cleared before use too, because a failed ASSERT leaves the folder behind and an old
    // pictures.json would then give borders to the "no file" case.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kFolder + "/Dot.png", dir / "Dot.png");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the catalog is built.
    if (k.file) std::ofstream(dir / "pictures.json") << k.file;
    Catalog c(dir.string());
    ASSERT_NE(c.pictures.find("Dot"), nullptr);
    EXPECT_EQ(c.pictures.find("Dot")->border, k.dot);
    EXPECT_EQ(c.pictures.find("Panel")->border, k.panel);
    if (*k.error) {
      ASSERT_EQ(c.errors().size(), 1u);
      // Finding the text at position 0 means the line starts with it, so "expected" in the last
      // case covers any longer wording.
      EXPECT_EQ(c.errors()[0].rfind(k.error, 0), 0u) << c.errors()[0];
    } else {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(c.errors().empty()) << c.errors().front();
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
