// The shipped game, headless, on the shipped data: a run from the title screen that fires
// the beam once and then steers the character into a rock at the side of the track.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A temporary folder for one run, removed with the object. The seed and the object's address make
// up its name, and anything left under that name is deleted first, so the trace read later comes
// from this run.
class RunFolder {
 public:
  RunFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("frostbeam_player_run_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~RunFolder() {
    // The error_code overload does not throw on a failed removal, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened gives an empty list, which firstFrame turns into -1 and countLines
// into 0.
std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Plain substring search, with no JSON parsing: the parts may stand in any order, but must match
// the trace's spelling, with no space after the colon.
bool has(const std::string& line, const std::vector<std::string>& parts) {
  for (const auto& p : parts)
    if (line.find(p) == std::string::npos) return false;
  return true;
}

// The frame of the first trace line holding every part, or -1.
long firstFrame(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  // The 8 is the length of "frame": with its quotes and colon; stol then stops at the first
  // character after the number. A matching line must therefore carry a frame key.
  for (const auto& l : lines)
    if (has(l, parts)) return std::stol(l.substr(l.find("\"frame\":") + 8));
  return -1;
}

size_t countLines(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  size_t n = 0;
  for (const auto& l : lines) n += has(l, parts) ? 1 : 0;
  return n;
}

TEST(PlayerRunTest, TitleToFiringToSteeringIntoARock) {
  RunFolder dir;
  {
    // The inner block closes the stream, so the script is fully on disk before the game starts.
    std::ofstream script(dir.file("input.jsonl"));
    script << "{\"frame\": 60, \"click\": \"PlayButton\"}\n"
           << "{\"frame\": 130, \"pointer\": \"down\", \"x\": 540, \"y\": 900}\n"
           << "{\"frame\": 140, \"pointer\": \"up\"}\n"
           << "{\"frame\": 150, \"pointer\": \"down\", \"x\": 540, \"y\": 900}\n";
    // Drag right by more than half the screen: the character heads for the right verge.
    for (int i = 1; i <= 10; ++i)
      script << "{\"frame\": " << 150 + i << ", \"pointer\": \"move\", \"x\": " << 540 + 60 * i << ", \"y\": 900}\n";
    // The quit at 400 comes before the 420 frame limit, which stays as a backstop.
    script << "{\"frame\": 400, \"quit\": true}\n";
  }
  // Single quotes keep paths with spaces whole, and both output streams go to out.txt, whose first
  // line explains a failed exit.
  const std::string command = std::string("'") + FROSTBEAM_BINARY + "' --headless --frames 420 --data-dir '" +
                              dir.path() + "' --trace '" + dir.file("trace.jsonl") + "' --input '" +
                              dir.file("input.jsonl") + "' > '" + dir.file("out.txt") + "' 2>&1";
  // The result is a wait status, so WIFEXITED has to hold before WEXITSTATUS means anything.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const auto out = readLines(dir.file("out.txt"));
  ASSERT_EQ(WEXITSTATUS(status), 0) << (out.empty() ? "" : out.front());

  const auto trace = readLines(dir.file("trace.jsonl"));
  EXPECT_EQ(countLines(trace, {"\"type\":\"error\""}), 0u);
  const long play = firstFrame(trace, {"\"type\":\"state\"", "\"state\":\"Play\""});
  const long hello = firstFrame(trace, {"\"type\":\"log\"", "\"text\":\"hello\""});
  const long over = firstFrame(trace, {"\"type\":\"state\"", "\"state\":\"GameOver\""});
  // The lift at frame 140 must already find the game in Play, since "hello" is expected in that
  // very frame.
  EXPECT_GE(play, 130);
  EXPECT_EQ(hello, 140);
  // The last drag event is at frame 160. This check also rejects -1, without which the comparisons
  // with over below could match on two missing events.
  EXPECT_GT(over, 160) << "the character died before it was steered";
  EXPECT_EQ(firstFrame(trace, {"\"type\":\"haptic\"", "\"kind\":\"Failure\""}), over);
  EXPECT_EQ(firstFrame(trace, {"\"type\":\"log\"", "\"text\":\"Hyptic Failure\""}), over);
  EXPECT_EQ(firstFrame(trace, {"\"type\":\"panel\"", "\"panel\":\"GameOverPanel\"", "\"shown\":true"}), over + 1);
  EXPECT_EQ(firstFrame(trace, {"\"type\":\"panel\"", "\"panel\":\"HUDPanel\"", "\"shown\":false"}), over + 1);
  EXPECT_EQ(countLines(trace, {"\"type\":\"haptic\"", "\"kind\":\"Failure\""}), 1u);
}

}  // namespace
