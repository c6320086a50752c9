#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace fb {

// A 16-bit PCM WAV file written as the samples come: its sizes are put right when it is
// closed, so a file cut short by a crash still reads up to where it stopped.
class WaveWriter {
 public:
  WaveWriter() = default;
  ~WaveWriter();
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  // False, with the reason, when the file cannot be made.
  bool open(const std::string& path, int sampleRate, int channels, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // `frames` frames of interleaved samples, one for each channel.
  void write(const std::int16_t* samples, int frames);
  void close();

 private:
  void writeHeader();

  std::FILE* file_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
  std::uint32_t dataBytes_ = 0;
};

}  // namespace fb
