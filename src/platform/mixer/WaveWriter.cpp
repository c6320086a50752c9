/*
 * Streams 16-bit PCM samples into a WAV file whose length is not known until the end. Opening puts
 * down a header with a data size of zero, each write appends samples and adds to the byte count,
 * and closing rewrites the header from the final count.
 */
#include "platform/mixer/WaveWriter.h"

#include <cerrno>
#include <cstring>

namespace fb {

namespace {

void put16(unsigned char* at, unsigned v) {
  at[0] = static_cast<unsigned char>(v & 0xFF);
  at[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void put32(unsigned char* at, std::uint32_t v) {
  put16(at, v & 0xFFFF);
  put16(at + 2, v >> 16);
}

constexpr long kHeaderBytes = 44;

}  // namespace

WaveWriter::~WaveWriter() { close(); }

bool WaveWriter::open(const std::string& path, int sampleRate, int channels, std::string& error) {
  // A file still open is finished with its own rate, channels and byte count before these are
  // replaced.
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  rate_ = sampleRate;
  channels_ = channels;
  dataBytes_ = 0;
  writeHeader();
  return true;
}

void WaveWriter::writeHeader() {
  unsigned char h[kHeaderBytes];
  const unsigned frameBytes = 2u * static_cast<unsigned>(channels_);
  std::memcpy(h, "RIFF", 4);
  // Counts all that follows this field: 44 header bytes less the first 8, plus the samples. 100
  // stereo frames are 400 data bytes, so 436 goes here.
  put32(h + 4, 36u + dataBytes_);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // plain PCM
  put16(h + 22, static_cast<unsigned>(channels_));
  put32(h + 24, static_cast<std::uint32_t>(rate_));
  put32(h + 28, static_cast<std::uint32_t>(rate_) * frameBytes);
  put16(h + 32, frameBytes);
  put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, dataBytes_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, file_);
  // Samples written next must land behind the header, not over it.
  std::fseek(file_, 0, SEEK_END);
}

// The samples are little-endian in the file, as they are in memory on every machine the
// game is built for.
void WaveWriter::write(const std::int16_t* samples, int frames) {
  if (!file_ || frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  // fwrite returns the samples it took, so a short write adds only those.
  dataBytes_ += static_cast<std::uint32_t>(std::fwrite(samples, sizeof(std::int16_t), count, file_) * 2);
}

void WaveWriter::close() {
  if (!file_) return;
  writeHeader();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace fb
