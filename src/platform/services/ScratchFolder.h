#pragma once
#include <string>

namespace fb {

// A fresh folder of its own under the system's temporary folder ($TMPDIR, else /tmp), made
// at construction and removed with all it holds at destruction: the progress of a run that
// must leave the player's own alone. Empty path() when it could not be made.
class ScratchFolder {
 public:
  // prefix begins the folder's name ("frostbeam-level-" gives frostbeam-level-Ab3xYz).
  explicit ScratchFolder(const std::string& prefix, std::string* error = nullptr);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace fb
