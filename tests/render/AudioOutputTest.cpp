// Listens to a real run: the game in a window (needs a display: scripts/test starts Xvfb)
// with OpenAL Soft's wave-file output, then the written audio is held against the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

constexpr int kRate = 22050;

// The samples of a mono 16-bit WAV file, whatever chunks surround them.
bool readWave(const std::string& path, std::vector<int16_t>& samples, std::string& error) {
  const std::string bytes = testsupport::readFile(path);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    error = "not a WAV file";
    return false;
  }
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  bool format = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = u32(at + 4);
    if (id == "fmt ") {
      format = u16(at + 10) == 1 && u32(at + 12) == kRate && u16(at + 22) == 16;
      if (!format) error = "expected mono 16-bit samples at 22050 Hz";
    } else if (id == "data" && format) {
      const size_t count = std::min(size, bytes.size() - at - 8) / 2;
      samples.resize(count);
      std::memcpy(samples.data(), bytes.data() + at + 8, count * 2);
      return true;
    }
    at += 8 + size + (size & 1);
  }
  if (error.empty()) error = "no samples";
  return false;
}

int peak(const std::vector<int16_t>& s, double from, double to) {
  int p = 0;
  const size_t a = static_cast<size_t>(std::max(0.0, from) * kRate);
  const size_t b = std::min(s.size(), static_cast<size_t>(std::max(0.0, to) * kRate));
  for (size_t i = a; i < b; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

std::vector<double> soundTimes(const std::vector<std::string>& trace) {
  std::vector<double> out;
  for (const std::string& line : trace) {
    if (line.find("\"type\":\"sound\"") == std::string::npos) continue;
    const auto t = line.find("\"t\":");
    out.push_back(std::stod(line.substr(t + 4)));
  }
  return out;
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
                              "' --frames 200 --set Music=0 --data-dir '" + dir.path() + "/data' --input '" +
                              dir.file("in.jsonl") + "' --trace '" + dir.file("t.jsonl") + "' > '" +
                              dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::readFile(dir.file("out.txt"));

  const std::vector<double> times = soundTimes(testsupport::readLines(dir.file("t.jsonl")));
  ASSERT_EQ(times.size(), 3u);
  std::vector<int16_t> samples;
  std::string error;
  ASSERT_TRUE(readWave(dir.file("out.wav"), samples, error)) << error;

  constexpr int kSilent = 60;   // dithering and rounding, nothing a person hears
  constexpr int kHeard = 1500;  // a button press comes out far above this
  // The file starts when the device opens, before the first frame; the first sound marks
  // where the trace's clock sits in it.
  size_t first = 0;
  while (first < samples.size() && std::abs(static_cast<int>(samples[first])) <= kSilent) ++first;
  ASSERT_LT(first, samples.size()) << "the file is silent";
  const double onset = static_cast<double>(first) / kRate;
  EXPECT_GE(onset, times[0] - 0.05) << "a sound came out before the game asked for it";
  EXPECT_LE(peak(samples, 0.0, onset - 0.01), kSilent);
  // Each later sound where the trace puts it, against the first, and quiet in between.
  constexpr double kSlack = 0.1;
  for (size_t i = 1; i < times.size(); ++i) {
    const double at = onset + (times[i] - times[0]);
    EXPECT_GE(peak(samples, at - kSlack, at + 0.1 + kSlack), kHeard) << "sound " << i << " at " << at << " s";
    const double between = onset + ((times[i - 1] + times[i]) * 0.5 - times[0]);
    EXPECT_LE(peak(samples, between - 0.05, between + 0.05), kSilent) << "between sounds " << i - 1 << " and " << i;
  }
  EXPECT_LT(peak(samples, 0.0, static_cast<double>(samples.size()) / kRate), 32767) << "clipped";
}

}  // namespace
