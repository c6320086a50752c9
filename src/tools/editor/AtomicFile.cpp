#include "tools/editor/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

bool writeAll(int fd, const std::string& bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "the disk took no more bytes";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string why() { return std::strerror(errno); }

}  // namespace

bool AtomicFile::write(const std::string& path, const std::string& bytes, std::string& error, const Writer& writer) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // A link to the level (the build folder links the data) stays a link to the new bytes.
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Hidden beside the file, so the rename stays within one file system.
  std::string leaf(".");
  leaf.append(target.filename().string());
  leaf.append(".saving-XXXXXX");
  std::string temp = (folder / leaf).string();
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  auto fail = [&](const std::string& reason) {
    error = "cannot save " + path + ": " + reason + "; the file on disk is as it was";
    return false;
  };
  if (fd < 0) return fail("cannot make a temporary file in " + folder.string() + " (" + why() + ")");
  temp = name.data();
  auto abandon = [&](const std::string& reason) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(reason);
  };
  // The new file reads and writes as the old one did (mkstemp makes it private).
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) return abandon("cannot set the temporary file's mode (" + why() + ")");
  std::string reason;
  if (!(writer ? writer(fd, bytes, reason) : writeAll(fd, bytes, reason))) return abandon(reason);
  if (::fsync(fd) != 0) return abandon("cannot flush it to the disk (" + why() + ")");
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return fail("cannot close the temporary file (" + why() + ")");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string r = why();
    ::unlink(temp.c_str());
    return fail("cannot rename the temporary file over it (" + r + ")");
  }
  // The rename is in the folder's entries: flushed, it survives a crash too.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> AtomicFile::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}
