// The game's music as made, before any mixer: a track that falls silent inside its loop is
// heard as the music stopping, whatever plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presentation/GameMusic.h"

namespace {

// The quietest stretch of 20 ms in a looping track, wrapping round its end, in dBFS; where
// it starts in seconds.
double quietest(const fb::SoundClip& clip, double& at) {
  const size_t n = clip.samples.size();
  const size_t window = static_cast<size_t>(0.02 * clip.sampleRate);
  double lowest = 0.0;
  for (size_t start = 0; start < n; start += window / 4) {
    double power = 0.0;
    for (size_t i = 0; i < window; ++i) {
      const double s = clip.samples[(start + i) % n] / 32768.0;
      power += s * s;
    }
    const double db = 10.0 * std::log10(std::max(power / window, 1e-12));
    if (start == 0 || db < lowest) {
      lowest = db;
      at = static_cast<double>(start) / clip.sampleRate;
    }
  }
  return lowest;
}

TEST(GameMusicTest, NoTrackFallsSilentAnywhereInItsLoop) {
  std::vector<std::string_view> tracks(kThemeMusic.begin(), kThemeMusic.end());
  tracks.push_back(kTitleMusic);
  tracks.push_back(kChestRoomMusic);
  for (std::string_view name : tracks) {
    const fb::SoundClip clip = MakeMusic(name);
    ASSERT_FALSE(clip.samples.empty()) << name;
    double at = 0.0;
    EXPECT_GT(quietest(clip, at), -50.0) << name << " falls silent at " << at << " s";
  }
}

}  // namespace
