/*
 * Checks how "frame:path" strings become pending shots, how a frame collects the paths due on it,
 * and how shots taken by key press get file names that do not land on an existing file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/host/ScreenshotSchedule.h"

namespace fb {
namespace {

TEST(ScreenshotSchedule, ParsesFrameAndPath) {
  // The text splits at its first colon, so "7:dir/with:colon.png" keeps the second colon in its
  // path. Frame 0 is accepted, while a sign, a fraction, an empty path or a number too long to
  // store is refused.
  const struct {
    const char* value;
    bool ok;
  } cases[] = {
      {"120:/tmp/a.png", true},
      {"0:shot.png", true},
      {"7:dir/with:colon.png", true},
      {"", false},
      {":a.png", false},
      {"12", false},
      {"12:", false},
      {"-3:a.png", false},
      {"1.5:a.png", false},
      {"x:a.png", false},
      {"99999999999999999999999:a.png", false},
  };
  for (const auto& c : cases) {
    ScreenshotSchedule schedule;
    std::string error;
    EXPECT_EQ(schedule.add(c.value, error), c.ok) << c.value;
    if (!c.ok) {
      EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
    }
  }
}

TEST(ScreenshotSchedule, HandsOutEachPathOnceOnItsFrame) {
  ScreenshotSchedule schedule;
  std::string error;
  ASSERT_TRUE(schedule.add("5:a.png", error));
  ASSERT_TRUE(schedule.add("9:b.png", error));
  ASSERT_TRUE(schedule.add("5:c.png", error));
  EXPECT_TRUE(schedule.take(4).empty());
  // Two paths due on one frame come back in the order they were added, and taking them removes
  // them, so asking for frame 5 again gives nothing.
  EXPECT_EQ(schedule.take(5), (std::vector<std::string>{"a.png", "c.png"}));
  EXPECT_TRUE(schedule.take(5).empty());
  EXPECT_EQ(schedule.take(9), (std::vector<std::string>{"b.png"}));
  EXPECT_TRUE(schedule.empty());
}

TEST(ScreenshotSchedule, KeyPressNamesDoNotOverwriteEarlierShots) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("frostbeam-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::time_t when = 1700000000;
  const std::string first = ScreenshotSchedule::keyPressPath(dir.string(), when);
  EXPECT_EQ(std::filesystem::path(first).parent_path(), dir);
  EXPECT_EQ(std::filesystem::path(first).extension(), ".png");
  // The first name counts as taken once a file exists under it; the same second must then yield
  // another name.
  std::ofstream(first).put('x');
  const std::string second = ScreenshotSchedule::keyPressPath(dir.string(), when);
  EXPECT_NE(first, second);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fb
