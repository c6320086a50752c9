#pragma once
// Listening to a written run as a meter does: 16-bit WAV files read whole, integrated
// loudness by ITU-R BS.1770-4 (K-weighting, 400 ms blocks, absolute and relative gates), the
// peak, and a spectral fingerprint to tell pieces of music apart.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace testsupport {

struct Wave {
  int rate = 0;
  int channels = 0;
  std::vector<float> left, right;  // -1..1; right is left for a mono file
  double seconds() const { return rate > 0 ? static_cast<double>(left.size()) / rate : 0.0; }
};

// The samples of a 16-bit PCM WAV file, whatever chunks surround them.
inline bool readWave(const std::string& path, Wave& wave, std::string& error) {
  const std::string bytes = readFile(path);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    error = "not a WAV file";
    return false;
  }
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = u32(at + 4);
    if (id == "fmt ") {
      wave.channels = static_cast<int>(u16(at + 10));
      wave.rate = static_cast<int>(u32(at + 12));
      // Plain PCM, or the extensible form that stereo writers use for it.
      const unsigned tag = u16(at + 8);
      if ((tag != 1 && tag != 0xFFFE) || u16(at + 22) != 16 || wave.channels < 1 || wave.channels > 2) {
        error = "expected 16-bit PCM, one or two channels";
        return false;
      }
    } else if (id == "data" && wave.channels > 0) {
      const size_t frames = std::min(size, bytes.size() - at - 8) / (2u * static_cast<size_t>(wave.channels));
      wave.left.resize(frames);
      wave.right.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        int16_t s[2] = {0, 0};
        std::memcpy(s, bytes.data() + at + 8 + i * 2 * wave.channels, 2 * static_cast<size_t>(wave.channels));
        wave.left[i] = s[0] / 32768.0f;
        wave.right[i] = (wave.channels == 2 ? s[1] : s[0]) / 32768.0f;
      }
      return true;
    }
    at += 8 + size + (size & 1);
  }
  error = "no samples";
  return false;
}

inline double toDb(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

// The largest sample of either channel in [from, to) seconds, in dBFS.
inline double peakDb(const Wave& w, double from = 0.0, double to = 1e9) {
  const size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate);
  const size_t b = std::min(w.left.size(), static_cast<size_t>(std::max(0.0, to) * w.rate));
  float peak = 0.0f;
  for (size_t i = a; i < b; ++i) peak = std::max({peak, std::abs(w.left[i]), std::abs(w.right[i])});
  return toDb(peak);
}

// Integrated loudness in LUFS over [from, to) seconds; -70 or below for silence.
inline double integratedLoudness(const Wave& w, double from = 0.0, double to = 1e9) {
  // The K-weighting: a high shelf for the head, then a high pass (the RLB curve), both as
  // biquads designed for the file's own rate.
  struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  const double pi = 3.14159265358979323846;
  auto shelf = [&] {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / w.rate), vh = std::pow(10.0, gain / 20.0),
                 vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  };
  auto highPass = [&] {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / w.rate), a0 = 1.0 + k / q + k * k;
    return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  };
  const size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate);
  const size_t b = std::min(w.left.size(), static_cast<size_t>(std::max(0.0, to) * w.rate));
  if (b <= a) return -100.0;
  std::vector<double> power(b - a);  // K-weighted, both channels summed
  for (int channel = 0; channel < 2; ++channel) {
    const std::vector<float>& s = channel == 0 ? w.left : w.right;
    Biquad one = shelf(), two = highPass();
    for (size_t i = a; i < b; ++i) {
      const double y = two.run(one.run(s[i]));
      power[i - a] += y * y;
    }
  }
  // 400 ms blocks every 100 ms.
  const size_t block = static_cast<size_t>(0.4 * w.rate), hop = static_cast<size_t>(0.1 * w.rate);
  std::vector<double> blocks;
  std::vector<double> prefix(power.size() + 1, 0.0);
  for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
  for (size_t start = 0; start + block <= power.size(); start += hop)
    blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
  auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-12)); };
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int n = 0;
    for (double z : blocks)
      if (lufs(z) > gate) {
        sum += z;
        ++n;
      }
    return n ? sum / n : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -100.0;
  return lufs(gatedMean(lufs(absolute) - 10.0));
}

// The mean power of the sound in [from, to) seconds (both channels), in 21 bands a third
// of an octave wide from 80 Hz to 10 kHz, in dB relative to the loudest band: what the music is
// made of, whatever its level.
inline std::vector<double> bandSpectrum(const std::vector<float>& left, const std::vector<float>& right, int rate,
                                        double from, double to) {
  constexpr size_t kSize = 2048;
  constexpr int kBands = 21;
  std::vector<double> bands(kBands, 0.0);
  const size_t a = static_cast<size_t>(std::max(0.0, from) * rate);
  const size_t b = std::min(left.size(), static_cast<size_t>(std::max(0.0, to) * rate));
  std::vector<std::complex<double>> x(kSize);
  for (size_t start = a; start + kSize <= b; start += kSize / 2) {
    for (size_t i = 0; i < kSize; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * i / (kSize - 1));
      x[i] = hann * 0.5 * (left[start + i] + right[start + i]);
    }
    // In-place radix-2 FFT.
    for (size_t i = 1, j = 0; i < kSize; ++i) {
      size_t bit = kSize >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= kSize; len <<= 1) {
      const std::complex<double> step = std::polar(1.0, -2.0 * 3.14159265358979 / static_cast<double>(len));
      for (size_t i = 0; i < kSize; i += len) {
        std::complex<double> turn(1.0);
        for (size_t k = 0; k < len / 2; ++k) {
          const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * turn;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
          turn *= step;
        }
      }
    }
    for (size_t k = 1; k < kSize / 2; ++k) {
      const double hz = static_cast<double>(k) * rate / kSize;
      const int band = static_cast<int>(std::floor(3.0 * std::log2(hz / 80.0)));
      if (band >= 0 && band < kBands) bands[static_cast<size_t>(band)] += std::norm(x[k]);
    }
  }
  const double top = *std::max_element(bands.begin(), bands.end());
  // Bands more than 40 dB down count as 40 dB down: the noise floor says nothing of the music.
  for (double& v : bands) v = 10.0 * std::log10(std::max(v, top * 1e-4) / std::max(top, 1e-30));
  return bands;
}

// How far apart two band spectra are: the root mean square of their difference in dB.
inline double spectralDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, std::min(a.size(), b.size()))));
}

}  // namespace testsupport
