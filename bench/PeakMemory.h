#pragma once
// The process's peak resident memory, as the kernel counts it, for the benchmarks that hold
// memory to a goal.

#include <cstdlib>
#include <fstream>
#include <string>

inline double peakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0.0;
}
