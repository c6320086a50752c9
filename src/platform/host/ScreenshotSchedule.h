#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fb {

// The screenshots asked for on the command line ("FRAME:PATH", repeatable), and the names
// of those taken with a key press.
class ScreenshotSchedule {
 public:
  struct Request {
    std::uint64_t frame;
    std::string path;
  };

  bool add(std::string_view value, std::string& error);
  void add(std::uint64_t frame, std::string path) { requests_.push_back({frame, std::move(path)}); }
  bool empty() const { return requests_.empty(); }
  // Those not taken yet.
  const std::vector<Request>& pending() const { return requests_; }
  // Paths to write once `frame` has been drawn; each is handed out once.
  std::vector<std::string> take(std::uint64_t frame);

  // A new file name in `folder` for a screenshot taken at `when`.
  static std::string keyPressPath(const std::string& folder, std::time_t when);

 private:
  std::vector<Request> requests_;
};

}  // namespace fb
