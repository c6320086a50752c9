// Every input a fuzzer ever crashed on, and the faults found by hand before the fuzzers
// ran, replayed through the same code in every build of the suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FuzzTargets.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* folder;
  bool gameComponents;
  void (*run)(fb::Engine&, const std::uint8_t*, std::size_t);
};

TEST(FuzzRegressions, EveryInputOnceFoundToCrashIsRefusedOrPlayedCalmly) {
  const Target targets[] = {{"scene", true, fuzz::scene},
                            {"scene_live", false, fuzz::sceneLive},
                            {"animation", false, fuzz::animation},
                            {"input_script", false, fuzz::inputScript}};
  int replayed = 0;
  for (const Target& t : targets) {
    const fs::path folder = fs::path(FROSTBEAM_TEST_DIR) / "fuzz" / "regressions" / t.folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      const std::string bytes = testsupport::readFile(entry.path().string());
      auto engine = fuzz::makeEngine(t.gameComponents);
      t.run(*engine, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "the regression corpus is missing";
}

}  // namespace
