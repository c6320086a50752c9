// The audio service's cost to the main thread, and what making the game's sounds costs at
// start-up.
//
//   build/bench/audio_bench [--benchmark_filter=...]
//
// Goals: a frame of the audio service with 32 sounds playing under 0.02 ms and no heap
// allocation; every sound and the title's music made in under 30 ms at start-up, and each
// level theme's track in under 30 ms when it is first needed.
//
// The frame is measured on OpenAL Soft's null output (real sources, no sound card needed)
// where OpenAL opens, else on the silent backend; the label says which.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/mixer/AudioService.h"
#include "platform/mixer/OpenAlBackend.h"
#include "platform/mixer/SilentBackend.h"
#include "platform/mixer/Synthesiser.h"
#include "presentation/GameMusic.h"
#include "presentation/GameSounds.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<fb::AudioBackend> backend(std::string& label) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::string error;
  if (auto al = fb::OpenAlBackend::open(error)) {
    label = "OpenAL null output";
    return al;
  }
  label = "silent (" + error + ")";
  return std::make_unique<fb::SilentBackend>();
}

// 32 sounds at once, as a busy moment of play has them: the hum and music loops, and
// one-shots ending and starting again; each frame moves the listener and the hum's pitch.
void BM_AudioFrame32Sounds(benchmark::State& state) {
  std::string label;
  fb::AudioService audio(backend(label), nullptr);
  AddGameSounds(audio);
  AddMusic(audio, kThemeMusic[0]);
  audio.playMusic(kThemeMusic[0], 0.8f);
  fb::PlayParams loop;
  loop.loop = true;
  const fb::SoundHandle hum = audio.play("Hum", loop);
  const int crackle = audio.find("Crackle");
  for (int i = 1; i < fb::AudioService::kEffectVoices; ++i) audio.play(i % 2 ? audio.find("Hum") : crackle, loop);
  float t = 0.0f;
  size_t frames = 0;
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = testsupport::allocationCount();
    t += kFrame;
    audio.setListener(fb::Vec3(0.0f, 4.0f, t), fb::Vec3(0.0f, 0.0f, 1.0f), fb::Vec3(0.0f, 1.0f, 0.0f));
    audio.setPitch(hum, 0.8f + 0.3f * (t - static_cast<float>(static_cast<int>(t))));
    audio.update(kFrame);
    allocations += testsupport::allocationCount() - before;
    ++frames;
  }
  state.counters["playing"] = audio.playingCount();
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.SetLabel(label + "; goal < 20 us a frame, 0 allocs");
}
BENCHMARK(BM_AudioFrame32Sounds)->Unit(benchmark::kMicrosecond);

// The same frame while every effect voice turns over: a new one-shot each frame takes the
// voice nearest its end.
void BM_AudioFrameStealing(benchmark::State& state) {
  std::string label;
  fb::AudioService audio(backend(label), nullptr);
  AddGameSounds(audio);
  const int coin = audio.find("Coin");
  for (int i = 0; i < fb::AudioService::kEffectVoices; ++i) audio.play(coin);
  size_t frames = 0;
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = testsupport::allocationCount();
    audio.play(coin);
    audio.update(kFrame);
    allocations += testsupport::allocationCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.SetLabel(label);
}
BENCHMARK(BM_AudioFrameStealing)->Unit(benchmark::kMicrosecond);

// Every sound and the title's music, from nothing: what start-up pays.
void BM_MakeGameSounds(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    std::vector<fb::SoundClip> clips = MakeGameSounds();
    samples = 0;
    for (const fb::SoundClip& c : clips) samples += c.samples.size();
    benchmark::DoNotOptimize(clips.data());
  }
  state.counters["samples"] = static_cast<double>(samples);
  state.SetLabel("goal < 30 ms");
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);

// One track of a level's theme, made the first time a level of that theme is played.
void BM_MakeThemeTrack(benchmark::State& state) {
  const std::string_view name = kThemeMusic[static_cast<size_t>(state.range(0))];
  size_t samples = 0;
  for (auto _ : state) {
    fb::SoundClip clip = MakeMusic(name);
    samples = clip.samples.size();
    benchmark::DoNotOptimize(clip.samples.data());
  }
  state.counters["seconds"] = static_cast<double>(samples) / fb::Synthesiser::kSampleRate;
  state.SetLabel(std::string(name) + "; goal < 30 ms");
}
BENCHMARK(BM_MakeThemeTrack)->DenseRange(0, static_cast<int>(kThemeMusic.size()) - 1)->Unit(benchmark::kMillisecond);

// Every track of music at once, for comparison: what making them all at start-up would cost.
void BM_MakeAllMusic(benchmark::State& state) {
  const std::string_view names[] = {kTitleMusic,    kThemeMusic[0], kThemeMusic[1],  kThemeMusic[2], kThemeMusic[3],
                                    kThemeMusic[4], kThemeMusic[5], kChestRoomMusic, kCompleteSting};
  for (auto _ : state)
    for (std::string_view name : names) {
      fb::SoundClip clip = MakeMusic(name);
      benchmark::DoNotOptimize(clip.samples.data());
    }
  state.SetLabel("made one at a time as levels need them");
}
BENCHMARK(BM_MakeAllMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
