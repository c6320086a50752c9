#include "platform/services/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fb {

namespace {

// Closes the descriptor whichever way the read ends.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool refuse(std::string& out, std::string& what, std::string text) {
  out.clear();
  what = std::move(text);
  return false;
}

}  // namespace

std::string RegularFile::otherKind(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

std::string RegularFile::sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

bool RegularFile::read(const std::string& path, std::size_t limit, std::string& out, std::string& what, Kinds kinds) {
  out.clear();
  if (path.find('\0') != std::string::npos) return refuse(out, what, "cannot open the file: its name holds a NUL byte");
  Descriptor file;
  // Without O_NONBLOCK, opening a pipe that nobody writes to waits for ever.
  errno = 0;
  file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file.fd < 0 && errno == ENOENT) return refuse(out, what, "cannot open the file");
  if (file.fd < 0) return refuse(out, what, std::string("cannot open the file: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0)
    return refuse(out, what, std::string("cannot open the file: ") + std::strerror(errno));
  const std::string kind = otherKind(info.st_mode);
  const bool stream = S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode);
  if (!kind.empty() && !(stream && kinds == Kinds::AlsoStreams))
    return refuse(out, what, "is " + kind + ", not a regular file");
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > limit)
    return refuse(out, what, "is larger than " + sizeText(limit) + ", the most such a file may hold");
  if (S_ISFIFO(info.st_mode)) {
    // A named pipe the player gave is read as they would expect: the open waits for its
    // writer (a pipe opened without waiting reads as ended until one comes).
    ::close(file.fd);
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) return refuse(out, what, std::string("cannot open the file: ") + std::strerror(errno));
  } else {
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  if (S_ISREG(info.st_mode)) out.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    errno = 0;
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // A read error must not pass for a file that ends there (/proc/self/mem reads as
      // nothing but an error).
      return refuse(out, what, std::string("cannot read the file: ") + std::strerror(errno));
    }
    // A regular file may grow while it is read, and a device never ends (/dev/zero).
    if (out.size() + static_cast<std::size_t>(n) > limit)
      return refuse(out, what, "is larger than " + sizeText(limit) + ", the most such a file may hold");
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace fb
