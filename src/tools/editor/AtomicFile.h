#pragma once
#include <functional>
#include <optional>
#include <string>

// Replaces a file's bytes so that whatever happens midway (a full disk, a crash, the power
// going) the file holds either its old bytes or the new ones, never a part: the new bytes go
// to a temporary file in the same folder, are flushed to the disk, and the temporary file is
// renamed over the old one; the folder is flushed last so the rename itself survives.
class AtomicFile {
 public:
  // Writes bytes to an open file descriptor; false with the reason. The default writes them
  // all with write(2); a test gives one that fails as a full disk does.
  using Writer = std::function<bool(int fd, const std::string& bytes, std::string& error)>;

  // False with the reason (naming the file); the old file is left whole and no temporary
  // file stays behind. A link is followed: the file it points to is replaced, the link kept.
  static bool write(const std::string& path, const std::string& bytes, std::string& error, const Writer& writer = {});
  // The file's bytes, or nothing when it does not exist or cannot be read.
  static std::optional<std::string> read(const std::string& path);
};
