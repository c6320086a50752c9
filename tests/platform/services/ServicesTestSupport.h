/*
 * Gives tests a log that stays off the terminal and keeps its messages in memory.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/Log.h"
#include "support/TestFiles.h"

namespace {

using testsupport::readFile;
using testsupport::readLines;
using testsupport::TempDir;
using testsupport::writeFile;

// Catches what a log would print, and keeps the terminal quiet while tests run.
struct LogRecorder {
  fb::Log log;
  std::vector<std::pair<fb::LogLevel, std::string>> lines;

  LogRecorder() {
    log.setEcho(false);
    // The sink captures this, which is why copying is deleted: a copied log would still append to
    // the first recorder's lines. The view is turned into a string so that the line outlives the
    // call.
    log.setSink([this](fb::LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
  }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> errors() const {
    std::vector<std::string> found;
    for (const auto& [level, text] : lines) {
      if (level == fb::LogLevel::Error) found.push_back(text);
    }
    return found;
  }
};

}  // namespace
