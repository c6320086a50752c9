// Settings store speed: durable writes (each one committed before setInt returns) and the
// cached reads the game does every frame. Goal: at least 20,000 durable writes per second.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/SettingsStore.h"

namespace {

class BenchFolder {
 public:
  // TMPDIR picks the disk to measure on; the real data folder is usually not on /tmp.
  BenchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/frostbeam-settings-bench-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    path_ = made != nullptr ? made : "";
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The keys the game really stores.
const std::vector<std::string> keys = {"Level",        "LevelIndex", "Session",   "LevelUp", "Coin",
                                       "SessionScore", "Score",      "SkinIndex", "Key"};

void durableWrites(benchmark::State& state) {
  BenchFolder folder;
  fb::Log log;
  auto store = fb::SettingsStore::open(folder.path(), log);
  if (store->inMemory()) {
    state.SkipWithError("the store fell back to memory");
    return;
  }
  // Wall-clock rate: the time spent in the kernel writing the log is the point.
  int value = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    store->setInt(keys[next], ++value);
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(durableWrites)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void cachedReads(benchmark::State& state) {
  BenchFolder folder;
  fb::Log log;
  auto store = fb::SettingsStore::open(folder.path(), log);
  for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt(keys[next], 0));
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cachedReads);

}  // namespace

BENCHMARK_MAIN();
