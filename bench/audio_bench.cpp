// The audio service's cost to the main thread, and what making the game's sounds costs at
// start-up.
//
//   build/bench/audio_bench [--benchmark_filter=...]
//
// Goals: a frame of the audio service with 32 sounds playing under 0.02 ms and no heap
// allocation; every sound and both music loops made in under 30 ms.
//
// The frame is measured on OpenAL Soft's null output (real sources, no sound card needed)
// where OpenAL opens, else on the silent backend; the label says which.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentBackend.h"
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
  audio.playMusic("MusicPlay", 0.8f);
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

// Every sound and both music loops, from nothing.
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

}  // namespace

BENCHMARK_MAIN();
