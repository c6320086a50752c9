/*
 * Keeps the requested screenshots as frame and path pairs, hands out the paths due at a frame, and
 * builds unused file names for key presses. A value is stored only after it passes all its checks,
 * so a refused one leaves the list as it was. Requests are matched by exact frame number, so those
 * for a frame that is skipped stay pending.
 */
#include "platform/host/ScreenshotSchedule.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace fb {

bool ScreenshotSchedule::add(std::string_view value, std::string& error) {
  const auto fault = [&](const char* what) {
    error = "--screenshot '" + std::string(value) + "': " + what;
    return false;
  };
  // The first colon splits, so "5:a:b.png" means frame 5 and path "a:b.png".
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos || colon == 0) return fault("expected FRAME:PATH");
  std::uint64_t frame = 0;
  const char* first = value.data();
  const char* last = value.data() + colon;
  const auto [end, code] = std::from_chars(first, last, frame);
  // Parsing must stop exactly at the colon, which refuses "12x:a.png"; a sign or an overflowing
  // number fails too.
  if (code != std::errc{} || end != last) return fault("FRAME must be a whole number of frames from 0");
  if (colon + 1 >= value.size()) return fault("PATH is empty");
  requests_.push_back({frame, std::string(value.substr(colon + 1))});
  return true;
}

std::vector<std::string> ScreenshotSchedule::take(std::uint64_t frame) {
  std::vector<std::string> due;
  for (const Request& r : requests_) {
    if (r.frame == frame) due.push_back(r.path);
  }
  if (!due.empty()) {
    requests_.erase(
        std::remove_if(requests_.begin(), requests_.end(), [frame](const Request& r) { return r.frame == frame; }),
        requests_.end());
  }
  return due;
}

std::string ScreenshotSchedule::keyPressPath(const std::string& folder, std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  const std::filesystem::path base = std::filesystem::path(folder) / (std::string("screenshot-") + stamp);
  std::string path = base.string() + ".png";
  // Two presses within a second must not overwrite each other.
  std::error_code ignored;
  // The second name ends in "-2". A failed lookup counts as not existing, which ends the loop
  // instead of throwing.
  for (int n = 2; std::filesystem::exists(path, ignored); ++n) {
    path = base.string() + "-" + std::to_string(n) + ".png";
  }
  return path;
}

}  // namespace fb
