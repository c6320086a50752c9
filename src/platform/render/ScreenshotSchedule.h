#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

// The screenshots asked for on the command line ("FRAME:PATH", repeatable), and the names
// of those taken with a key press.
class ScreenshotSchedule {
 public:
  bool add(std::string_view value, std::string& error);
  bool empty() const { return requests_.empty(); }
  // Paths to write once `frame` has been drawn; each is handed out once.
  std::vector<std::string> take(std::uint64_t frame);

  // A new file name in `folder` for a screenshot taken at `when`.
  static std::string keyPressPath(const std::string& folder, std::time_t when);

 private:
  struct Request {
    std::uint64_t frame;
    std::string path;
  };
  std::vector<Request> requests_;
};

}  // namespace fb
