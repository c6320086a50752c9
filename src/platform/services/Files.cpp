/*
 * Opens, creates, closes and removes files, and finds the folders the game keeps and reads its
 * data in. Failures are put into words by withReason and handed over by report, which lets a
 * method return false and set the caller's error in one step. File system calls use the error_code
 * forms, so a failure of the system does not come back as an exception. The folder searches build
 * their candidates as paths and pass the chosen one through tidy.
 */
#include "platform/services/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fb {

namespace {

namespace fs = std::filesystem;

// Always returns false, so callers can write "return report(...)"; a null error means the caller
// does not want the text.
bool report(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

std::string withReason(const char* what, const std::string& path, const std::string& reason) {
  return std::string("cannot ") + what + " '" + path + "': " + reason;
}

// Must agree with the access flags that open() chooses, since fdopen refuses a mode that the
// descriptor does not allow.
const char* modeText(FileMode mode) {
  switch (mode) {
    case FileMode::Write:
      return "wb";
    case FileMode::Append:
      return "ab";
    case FileMode::Read:
      break;
  }
  return "rb";
}

// Follows symbolic links, and answers false for a path that is missing or cannot be examined.
bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Without trailing separators, so that "folder/" + "/file.data" does not double them.
std::string tidy(fs::path path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (!ec) path = absolute;
  // Resolves ".." by text alone: "/opt/game/bin/../share" becomes "/opt/game/share". The loop
  // below stops at one character so that the root "/" survives.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

#ifndef FROSTBEAM_INSTALLED_DATA
// A build may define another value. An absolute one replaces the binary's folder altogether,
// because that is how path's "/" joins an absolute right side.
#define FROSTBEAM_INSTALLED_DATA "../share/frostbeam/data"
#endif

fs::path besideBinary(const std::string& binaryFolder) { return fs::path(binaryFolder) / "data"; }
fs::path installed(const std::string& binaryFolder) { return fs::path(binaryFolder) / FROSTBEAM_INSTALLED_DATA; }

// The folder alone is not enough: build.json must be in it, so an unrelated or empty "data" folder
// is passed over.
bool holdsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "build.json", ec);
}

}  // namespace

bool Files::exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool Files::create(const std::string& path, std::string* error) {
  // Opening for writing does the emptying; closing at once also reports a failure that appears
  // only then.
  FileHandle handle = open(path, FileMode::Write, error);
  if (!handle) return false;
  return close(handle, error);
}

FileHandle Files::open(const std::string& path, FileMode mode, std::string* error, RegularFile::Kinds kinds) {
  // Checked first to give a plain reason, since a folder can be opened for reading on POSIX
  // systems.
  if (isFolder(path)) {
    report(error, withReason("open", path, "it is a folder"));
    return {};
  }
  // c_str() ends at the first NUL for the system call, so "save", NUL, "x" would open the file
  // "save" instead.
  if (path.find('\0') != std::string::npos) {
    report(error, withReason("open", path, "its name holds a NUL byte"));
    return {};
  }
  // O_CLOEXEC keeps the descriptor out of programs the process starts, and O_NOCTTY keeps a
  // terminal opened here from becoming its controlling terminal.
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case FileMode::Write:
      // O_TRUNC is left out on purpose: the file is emptied further down, once it is known to be a
      // regular one.
      flags |= O_WRONLY | O_CREAT;
      break;
    case FileMode::Append:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case FileMode::Read:
      flags |= O_RDONLY;
      break;
  }
  // Opened without waiting and looked at before anything is emptied or written: a named
  // pipe opens at once this way (or fails for want of a reader) instead of hanging.
  errno = 0;
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    // Saved before the stat below, which may overwrite errno.
    const int reason = errno;
    // A pipe without a reader refuses a writer with a cryptic "no such device": say what is there.
    struct stat there {};
    if (::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
      report(error,
             withReason("open", path, "it is " + RegularFile::otherKind(there.st_mode) + ", not a regular file"));
    } else {
      report(error, withReason("open", path, reason != 0 ? std::strerror(reason) : "unknown error"));
    }
    return {};
  }
  // Examines the open descriptor, not the path, so the answer is about the very file that will be
  // used even if the name has since moved to another.
  struct stat info {};
  const bool stream = ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
  const std::string kind = RegularFile::otherKind(info.st_mode);
  // An empty kind means a regular file. Pipes and character devices pass only when the caller
  // asked for AlsoStreams; other kinds, such as sockets, are refused either way.
  if (!kind.empty() && !(stream && kinds == RegularFile::Kinds::AlsoStreams)) {
    ::close(fd);
    report(error, withReason("open", path, "it is " + kind + ", not a regular file"));
    return {};
  }
  if (mode == FileMode::Write && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    report(error, withReason("empty", path, std::strerror(errno)));
    ::close(fd);
    return {};
  }
  // Non-blocking mode was needed only for the open. Left on, a read from a pipe with nothing in it
  // yet would fail instead of waiting.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  // From here the FILE owns the descriptor, so closing it closes both; only when fdopen fails must
  // the descriptor be closed by hand.
  std::FILE* file = ::fdopen(fd, modeText(mode));
  if (file == nullptr) {
    report(error, withReason("open", path, std::strerror(errno)));
    ::close(fd);
    return {};
  }
  return FileHandle(file, path);
}

bool Files::close(FileHandle& handle, std::string* error) {
  if (!handle.isOpen()) return report(error, "cannot close '" + handle.path() + "': it is not open");
  if (handle.close()) return true;
  return report(error, handle.error());
}

bool Files::remove(const std::string& path, std::string* error) {
  std::error_code ec;
  // Looks at a link itself, not its target: a link to a folder is removed as a link, and a
  // dangling link still counts as present.
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return report(error, withReason("remove", path, "no such file"));
  if (fs::is_directory(status)) return report(error, withReason("remove", path, "it is a folder"));
  if (!fs::remove(path, ec)) return report(error, withReason("remove", path, ec.message()));
  return true;
}

bool Files::createFolder(const std::string& path, std::string* error) {
  if (path.empty()) return report(error, "cannot create a folder with no name");
  std::error_code ec;
  fs::create_directories(path, ec);
  // The folder's presence decides, because create_directories also returns false when the folder
  // was already there.
  if (isFolder(path)) return true;
  return report(error, withReason("create the folder", path, ec ? ec.message() : "a file is in the way"));
}

std::string Files::resolveDataFolder(const std::string& overrideDir, std::string* error) {
  // Emptied first because report writes only on failure, and an old text would look like a new
  // fault.
  if (error != nullptr) error->clear();
  fs::path folder;
  if (!overrideDir.empty()) {
    // A relative override is taken from the current directory when tidy makes it absolute.
    folder = overrideDir;
  } else if (const std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    // The XDG rules say a relative value is to be ignored.
    folder = fs::path(xdg) / "frostbeam";
  } else if (const std::string home = environment("HOME"); !home.empty()) {
    folder = fs::path(home) / ".local" / "share" / "frostbeam";
  } else {
    report(error, "cannot find a data folder: neither XDG_DATA_HOME nor HOME is set");
    return {};
  }
  const std::string path = tidy(folder);
  createFolder(path, error);
  return path;
}

std::string Files::findGameData(const std::string& binaryFolder) {
  if (binaryFolder.empty()) return {};
  for (const fs::path& folder : {besideBinary(binaryFolder), installed(binaryFolder)})
    if (holdsGameData(folder)) return tidy(folder);
  return {};
}

std::string Files::gameDataCandidates(const std::string& binaryFolder) {
  // Uses the same two helpers as findGameData, so the message keeps in step with the search.
  return tidy(besideBinary(binaryFolder)) + " or " + tidy(installed(binaryFolder));
}

}  // namespace fb
