// Listens to a real run: the game in a window (needs a display: scripts/test starts Xvfb)
// with OpenAL Soft's wave-file output, then the written audio is held against the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/GameMusic.h"
#include "support/TestFiles.h"
#include "support/WaveAnalysis.h"

namespace {

constexpr int kRate = 22050;

// The samples of a mono 16-bit WAV file at the game's rate, whatever chunks surround them.
bool readWave(const std::string& path, std::vector<int16_t>& samples, std::string& error) {
  testsupport::Wave wave;
  if (!testsupport::readWave(path, wave, error)) return false;
  if (wave.channels != 1 || wave.rate != kRate) {
    error = "expected mono 16-bit samples at 22050 Hz";
    return false;
  }
  // Each sample was read as itself over 32768, which a float holds exactly.
  samples.resize(wave.left.size());
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(wave.left[i] * 32768.0f);
  return true;
}

int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

constexpr int kSilent = 60;   // dithering and rounding, nothing a person hears
constexpr int kHeard = 1500;  // a button press comes out far above this

// One stretch of sound in the file: where it starts and ends, in samples.
struct Burst {
  size_t begin = 0;
  size_t end = 0;
};

// The stretches of sound, each ended by a silence longer than any pause inside one sound
// (a tone dips under the silence level at every zero crossing).
std::vector<Burst> bursts(const std::vector<int16_t>& s) {
  constexpr size_t kGap = kRate / 20;
  std::vector<Burst> out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(static_cast<int>(s[i])) <= kSilent) continue;
    if (out.empty() || i - out.back().end > kGap) out.push_back({i, i + 1});
    out.back().end = i + 1;
  }
  return out;
}

// The game clock is the sum of real frame times, and a frame's clock is where the previous
// frame began, so a sound asked for in frame N reached the mixer between the clocks of
// frames N + 1 and N + 2. The trace's line for every frame (a watched object) says when they were.
struct Heard {
  double earliest = 0.0;
  double latest = 0.0;
};

double number(const std::string& line, const char* key) {
  const auto at = line.find(key);
  return at == std::string::npos ? -1.0 : std::stod(line.substr(at + std::strlen(key)));
}

std::vector<Heard> soundWindows(const std::vector<std::string>& trace) {
  std::vector<double> clock;
  std::vector<long> frames;
  for (const std::string& line : trace) {
    const long frame = static_cast<long>(number(line, "\"frame\":"));
    if (line.find("\"type\":\"object\"") != std::string::npos) {
      if (frame >= static_cast<long>(clock.size())) clock.resize(static_cast<size_t>(frame) + 1, -1.0);
      clock[static_cast<size_t>(frame)] = number(line, "\"t\":");
    } else if (line.find("\"type\":\"sound\"") != std::string::npos) {
      frames.push_back(frame);
    }
  }
  std::vector<Heard> out;
  for (const long frame : frames) {
    const size_t next = static_cast<size_t>(frame) + 1;
    if (next + 1 >= clock.size() || clock[next] < 0.0 || clock[next + 1] < 0.0) return {};
    out.push_back({clock[next], clock[next + 1]});
  }
  return out;
}

// What was heard against what was asked for, for a failure's message.
std::string describe(const std::vector<Burst>& found, const std::vector<Heard>& heard, size_t length) {
  std::ostringstream text;
  text << "the file has " << static_cast<double>(length) / kRate << " s; sound at";
  for (const Burst& b : found) {
    text << " " << static_cast<double>(b.begin) / kRate << "-" << static_cast<double>(b.end) / kRate;
  }
  text << " s; asked for between clocks";
  for (const Heard& h : heard) text << " " << h.earliest << "-" << h.latest;
  return text.str();
}

TEST(AudioOutputTest, TheWrittenSoundIsSilentThenHeardWhereTheTraceSaysAndNeverClipped) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("alsoft.conf"),
                         "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                         "frequency = 22050\n\n[wave]\nfile = " +
                             dir.file("out.wav") + "\n");
  // Three presses of a button, music off: each press is one short sound in the file.
  testsupport::writeFile(dir.file("in.jsonl"),
                         "{\"frame\": 60, \"click\": \"SettingsButton\"}\n"
                         "{\"frame\": 90, \"click\": \"CloseButton\"}\n"
                         "{\"frame\": 150, \"click\": \"PlayButton\"}\n");
  const std::string command = "ALSOFT_CONF='" + dir.file("alsoft.conf") + "' ALSOFT_DRIVERS=wave '" + FROSTBEAM_BINARY +
                              "' --frames 200 --set Music=0 --watch PlayButton --data-dir '" + dir.path() +
                              "/data' --input '" + dir.file("in.jsonl") + "' --trace '" + dir.file("t.jsonl") +
                              "' > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::readFile(dir.file("out.txt"));

  const std::vector<Heard> heard = soundWindows(testsupport::readLines(dir.file("t.jsonl")));
  ASSERT_EQ(heard.size(), 3u) << "three presses, three sounds, each with its frames traced";
  std::vector<int16_t> samples;
  std::string error;
  ASSERT_TRUE(readWave(dir.file("out.wav"), samples, error)) << error;
  EXPECT_LT(peak(samples, 0, samples.size()), 32767) << "clipped";

  // Silence before, between and after: exactly one stretch of sound a press, each loud.
  const std::vector<Burst> found = bursts(samples);
  ASSERT_EQ(found.size(), heard.size()) << describe(found, heard, samples.size());
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_GE(peak(samples, found[i].begin, found[i].end), kHeard) << "sound " << i;
  }

  // The writer takes whole blocks of samples (1024 by default) on a thread of its own, so a
  // sound can come out up to a block or two before its moment; a loaded machine makes frames
  // long, and the windows above grow with them.
  constexpr double kWriterSlack = 0.1;
  const auto onset = [&](size_t i) { return static_cast<double>(found[i].begin) / kRate; };
  // The file starts when the device opens, before the first frame at clock 1/60.
  EXPECT_GE(onset(0), heard[0].earliest - 1.0 / 60.0 - kWriterSlack) << "a sound came out before the game asked for it";
  // Each later sound as far after the first as the trace says, within what the frames allow.
  for (size_t i = 1; i < found.size(); ++i) {
    const double gap = onset(i) - onset(0);
    EXPECT_GE(gap, heard[i].earliest - heard[0].latest - kWriterSlack) << "sound " << i;
    EXPECT_LE(gap, heard[i].latest - heard[0].earliest + kWriterSlack) << "sound " << i;
  }
}

}  // namespace

namespace {

// Plays the game headless for each set of extra options, all at once, each into its own
// folder, with its sound mixed at the game's clock into run<i>.wav and its trace in
// t<i>.jsonl; true when every one exits well. Each file holds exactly what its frames asked
// for, however the runs share the machine, so the figures below are the same on every run.
bool listen(const testsupport::TempDir& dir, const std::vector<std::string>& extras, std::string& failure) {
  std::string command;
  for (size_t i = 0; i < extras.size(); ++i) {
    const std::string n = std::to_string(i);
    command += "( '" + std::string(FROSTBEAM_BINARY) + "' --headless --autoplay " + extras[i] +
               " --watch Player --data-dir '" + dir.path() + "/data" + n + "' --sound-out '" +
               dir.file("run" + n + ".wav") + "' --trace '" + dir.file("t" + n + ".jsonl") + "' > '" +
               dir.file("out" + n + ".txt") + "' 2>&1; echo $? > '" + dir.file("rc" + n) + "' ) & ";
  }
  command += "wait";
  std::system(command.c_str());
  for (size_t i = 0; i < extras.size(); ++i) {
    const std::string n = std::to_string(i);
    if (testsupport::readFile(dir.file("rc" + n)).rfind("0", 0) != 0) {
      failure = extras[i] + ": " + testsupport::readFile(dir.file("out" + n + ".txt"));
      return false;
    }
  }
  return true;
}

testsupport::Wave waveOf(const testsupport::TempDir& dir, size_t run) {
  testsupport::Wave w;
  std::string error;
  EXPECT_TRUE(testsupport::readWave(dir.file("run" + std::to_string(run) + ".wav"), w, error)) << error;
  return w;
}

// The game clock of the n-th trace line with every fragment; -1 when there are fewer.
double clockOf(const std::vector<std::string>& lines, const std::string& a, const std::string& b, size_t nth) {
  size_t seen = 0;
  for (const std::string& line : lines)
    if (line.find(a) != std::string::npos && line.find(b) != std::string::npos && seen++ == nth)
      return number(line, "\"t\":");
  return -1.0;
}

// Where sound first comes out of a file, in seconds.
double onsetOf(const testsupport::Wave& w) {
  for (size_t i = 0; i < w.left.size(); ++i)
    if (std::abs(w.left[i]) > 0.01f || std::abs(w.right[i]) > 0.01f) return static_cast<double>(i) / w.rate;
  return w.seconds();
}

// Spectral distance, as reported: the root mean square difference, in dB, of two sounds'
// power in 21 third-octave bands from 80 Hz, each relative to its own loudest band (floored
// 40 dB down). Two
// recordings of the same music come out a few dB apart; different pieces far more.
constexpr double kOwnThemeAtMost = 4.5;

TEST(AudioOutputTest, EveryThemeIsHeardOnItsLevelsAndSoundsLikeNoOther) {
  // One level of each theme, music alone (effects off), all at once.
  const std::vector<std::pair<std::string, std::string>> levels = {
      {"level_01", "MusicMeadow"},  {"level_02", "MusicLavaFields"},  {"level_03", "MusicWindmillWorks"},
      {"level_04", "MusicGlacier"}, {"level_05", "MusicFrostFinale"}, {"level_10", "MusicNightFrost"}};
  std::vector<std::string> extras;
  for (const auto& [level, track] : levels) extras.push_back("--level " + level + " --seconds 6 --set Sound=0");
  testsupport::TempDir dir;
  std::string failure;
  ASSERT_TRUE(listen(dir, extras, failure)) << failure;

  std::vector<std::vector<double>> heard, made;
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto lines = testsupport::readLines(dir.file("t" + std::to_string(i) + ".jsonl"));
    EXPECT_GE(clockOf(lines, "\"type\":\"sound\"", "\"name\":\"" + levels[i].second + "\"", 0), 0.0)
        << levels[i].first << " plays " << levels[i].second;
    const testsupport::Wave w = waveOf(dir, i);
    const double onset = onsetOf(w);
    ASSERT_GT(w.seconds(), onset + 4.5) << levels[i].first << ": no music heard";
    heard.push_back(testsupport::bandSpectrum(w.left, w.right, w.rate, onset + 1.0, onset + 4.5));
    const fb::SoundClip clip = MakeMusic(levels[i].second);
    std::vector<float> mono(clip.samples.size());
    for (size_t s = 0; s < mono.size(); ++s) mono[s] = clip.samples[s] / 32768.0f;
    made.push_back(testsupport::bandSpectrum(mono, mono, clip.sampleRate, 0.5, 5.0));
  }
  std::ostringstream table;
  for (size_t i = 0; i < levels.size(); ++i) {
    table << levels[i].second << ":";
    size_t nearest = 0;
    for (size_t j = 0; j < levels.size(); ++j) {
      const double d = testsupport::spectralDistance(heard[i], made[j]);
      table << " " << d;
      if (d < testsupport::spectralDistance(heard[i], made[nearest])) nearest = j;
    }
    table << "\n";
    EXPECT_EQ(nearest, i) << levels[i].first << " sounds more like another theme's music";
    EXPECT_LE(testsupport::spectralDistance(heard[i], made[i]), kOwnThemeAtMost) << levels[i].first;
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(testsupport::spectralDistance(heard[i], heard[j]), kOwnThemeAtMost)
          << levels[i].first << " and " << levels[j].first << " sound alike";
  }
  std::cout << "spectral distance (dB), each level's recording to each theme's track:\n" << table.str();
}

// A player's first level from the title, its finish and the change to the next level:
// everything at once, the music alone and the effects alone.
constexpr float kClick = 0.35f;

TEST(AudioOutputTest, ALevelAndTheChangeToTheNextSoundBalancedLoudEnoughAndClean) {
  testsupport::TempDir dir;
  std::string failure;
  ASSERT_TRUE(listen(dir, {"--seconds 36", "--seconds 36 --set Sound=0", "--seconds 36 --set Music=0"}, failure))
      << failure;
  const testsupport::Wave all = waveOf(dir, 0), music = waveOf(dir, 1), effects = waveOf(dir, 2);
  ASSERT_GT(all.seconds(), 30.0);
  const double loudness = testsupport::integratedLoudness(all);
  const double musicLoudness = testsupport::integratedLoudness(music);
  const double effectsLoudness = testsupport::integratedLoudness(effects);
  const double peak = testsupport::peakDb(all);
  std::cout << "integrated loudness " << loudness << " LUFS, peak " << peak << " dBFS; music alone " << musicLoudness
            << " LUFS, effects alone " << effectsLoudness << " LUFS\n";
  EXPECT_NEAR(loudness, -16.0, 2.0) << "a phone's speaker wants it about this loud";
  EXPECT_LT(peak, -1.0) << "headroom kept";
  EXPECT_GT(effectsLoudness, musicLoudness) << "the effects are heard over the music";

  // Placed sounds come from where they are: the two channels differ.
  double sum = 0.0, difference = 0.0;
  for (size_t i = 0; i < all.left.size(); ++i) {
    sum += (all.left[i] + all.right[i]) * (all.left[i] + all.right[i]);
    difference += (all.left[i] - all.right[i]) * (all.left[i] - all.right[i]);
  }
  EXPECT_GT(10.0 * std::log10(difference / sum), -40.0) << "left and right are the same";

  // From the first sound to the last frame the music never stops, through the finish, the
  // sting and the change of level (the title cross-fading into the next level's track): no
  // gap of 20 ms, and no sample-to-sample jump of a cut.
  const auto lines = testsupport::readLines(dir.file("t0.jsonl"));
  EXPECT_GT(clockOf(lines, "\"type\":\"scene\"", "\"name\":\"Game\"", 1), 0.0) << "the run reached the next level";
  const size_t from = static_cast<size_t>((onsetOf(all) + 0.5) * all.rate);
  const size_t to = all.left.size();
  // The sting is heard whole before the level's track comes back.
  double sting = -1.0, back = -1.0;
  for (const std::string& line : lines) {
    if (line.find("\"type\":\"sound\"") == std::string::npos) continue;
    if (line.find(std::string(kCompleteSting)) != std::string::npos) sting = number(line, "\"t\":");
    if (sting >= 0.0 && back < 0.0 && line.find("\"bus\":\"music\"") != std::string::npos &&
        line.find(std::string(kCompleteSting)) == std::string::npos)
      back = number(line, "\"t\":");
  }
  ASSERT_GE(sting, 0.0) << "the level ends on its sting";
  // ... or until the player leaves the panel for the next level.
  const double left = clockOf(lines, "\"type\":\"scene\"", "\"name\":\"Game\"", 1);
  EXPECT_GE(back - sting, std::min(left - sting, MakeMusic(kCompleteSting).duration() - 0.1))
      << "the sting was cut short";
  const size_t window = static_cast<size_t>(0.02 * all.rate);
  double quietest = 0.0, quietestAt = 0.0;
  for (size_t at = from; at + window <= to; at += window / 2) {
    double power = 0.0;
    for (size_t i = at; i < at + window; ++i) power += all.left[i] * all.left[i] + all.right[i] * all.right[i];
    const double db = 10.0 * std::log10(std::max(power / (2.0 * window), 1e-12));
    if (at == from || db < quietest) {
      quietest = db;
      quietestAt = static_cast<double>(at) / all.rate;
    }
  }
  EXPECT_GT(quietest, -50.0) << "a gap in the sound at " << quietestAt << " s of the file";
  float jump = 0.0f;
  double jumpAt = 0.0;
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
    const float step = std::max(std::abs(all.left[i] - all.left[i - 1]), std::abs(all.right[i] - all.right[i - 1]));
    if (step > jump) {
      jump = step;
      jumpAt = static_cast<double>(i) / all.rate;
    }
  }
  std::cout << "largest step between samples " << jump << " at " << jumpAt << " s, of full scale; quietest 20 ms "
            << quietest << " dBFS at " << quietestAt << " s\n";
  // Measured on this run at 48 kHz: the largest step the mix itself makes is under 0.3 of
  // full scale (a kick's attack over the coins); a cut of the music at its usual level, or a
  // sound starting at full gain, steps further.
  EXPECT_LT(jump, kClick) << "a click at " << jumpAt << " s of the file";
}

}  // namespace
