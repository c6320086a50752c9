// The font atlas packed again for a change of language: what a player waits for between
// pressing the language row and seeing the new texts. The goal is one frame budget of 50 ms
// for any switch, the first visit of a language (its glyphs made) as much as a return to one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/text/Localization.h"

namespace {

std::string binDataPath(const std::string& rel) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data" / rel).string();
}

int preferredFace(const std::string& language) {
  if (language == "ja") return 0;
  if (language.rfind("zh", 0) == 0) return 1;
  if (language == "ko") return 2;
  return -1;
}

struct Fonts {
  fb::Localization strings;
  fb::FontAtlas font;
  bool ready = false;
  Fonts() {
    std::string error;
    ready = strings.load(binDataPath("strings"), "data/strings", error) &&
            font.load({binDataPath("fonts/DejaVuSans.ttf"), binDataPath("fonts/NotoSansCJKjp-Subset.otf"),
                       binDataPath("fonts/NotoSansCJKsc-Subset.otf"), binDataPath("fonts/NotoSansCJKkr-Subset.otf")},
                      error);
  }
  void show(const std::string& code) {
    std::string error;
    strings.setLanguage(code);
    font.rebuild(strings.codepointsInUse(), preferredFace(code), error);
  }
};

// Fonts and tables missing from the build skip the benchmark instead of measuring nothing.
bool readyOrSkip(const Fonts& fonts, benchmark::State& state) {
  if (!fonts.ready) state.SkipWithError("fonts or tables missing");
  return fonts.ready;
}

// English to the language and back, on a fresh atlas each time: the switch's first visit, with
// every glyph of the language made.
void BM_FirstSwitchToLanguage(benchmark::State& state, const char* code) {
  for (auto _ : state) {
    state.PauseTiming();
    Fonts fonts;
    if (!readyOrSkip(fonts, state)) return;
    state.ResumeTiming();
    fonts.show(code);
    benchmark::DoNotOptimize(fonts.font.image().pixels.data());
  }
  state.SetLabel("goal: under 50 ms");
}

// Back and forth between English and the language once both have been met.
void BM_SwitchBackAndForth(benchmark::State& state, const char* code) {
  Fonts fonts;
  if (!readyOrSkip(fonts, state)) return;
  fonts.show(code);
  fonts.show("en");
  bool there = false;
  for (auto _ : state) {
    there = !there;
    fonts.show(there ? code : "en");
    benchmark::DoNotOptimize(fonts.font.image().pixels.data());
  }
  state.SetLabel("goal: under 50 ms");
}

// The switch as the game makes it: the glyphs of every language were made in idle frames
// (FontAtlas::prepare) beforehand, so the switch packs and nothing more.
void BM_SwitchAfterIdleFrames(benchmark::State& state, const char* code) {
  Fonts fonts;
  if (!readyOrSkip(fonts, state)) return;
  for (const fb::LanguageInfo& language : fonts.strings.languages()) {
    std::set<std::uint32_t> characters;
    fonts.strings.table(language.code)->collectCodepoints(characters);
    while (!fonts.font.prepare(characters, preferredFace(language.code), 0.002)) {
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    fonts.show("en");
    state.ResumeTiming();
    fonts.show(code);
    benchmark::DoNotOptimize(fonts.font.image().pixels.data());
  }
  state.SetLabel("goal: under 50 ms");
}

// The first switch to a language as the game makes it before the idle frames are done: its
// glyphs made a waited frame's share at a time (30 ms, as the window's language gate takes
// them), the labels in the old language meanwhile, then the atlas packed. The time is the
// longest of those frames; "frames" is how many the switch waited.
void BM_FirstSwitchSpreadOverFrames(benchmark::State& state, const char* code) {
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fonts fonts;
    if (!readyOrSkip(fonts, state)) return;
    std::set<std::uint32_t> characters;
    fonts.strings.table(code)->collectCodepoints(characters);
    double longest = 0;
    frames = 0;
    for (bool done = false; !done;) {
      const auto start = std::chrono::steady_clock::now();
      done = fonts.font.prepare(characters, preferredFace(code), 0.03);
      if (done) fonts.show(code);
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ++frames;
    }
    benchmark::DoNotOptimize(fonts.font.image().pixels.data());
    state.SetIterationTime(longest);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.SetLabel("longest frame; goal: under 50 ms");
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstSwitchSpreadOverFrames, ja, "ja")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchSpreadOverFrames, zh, "zh-Hans")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchSpreadOverFrames, ko, "ko")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwitchAfterIdleFrames, ja, "ja")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwitchAfterIdleFrames, zh, "zh-Hans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchToLanguage, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchToLanguage, ru, "ru")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchToLanguage, ja, "ja")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchToLanguage, zh, "zh-Hans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSwitchToLanguage, ko, "ko")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwitchBackAndForth, ja, "ja")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
