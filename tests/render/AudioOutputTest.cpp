// Listens to a real run: the game in a window (needs a display: scripts/test starts Xvfb)
// with OpenAL Soft's wave-file output, then the written audio is held against the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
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
