/*
 * Owns a C FILE and turns failures of its calls into a false result plus a sentence kept in
 * error_. Each operation goes through fail() when something goes wrong, which also sets failed_.
 * That flag stays set for the open file, so close() can answer for all the earlier writes too.
 */
#include "platform/services/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace fb {

FileHandle::FileHandle(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

FileHandle::~FileHandle() { close(); }

// The source is left closed, so its destructor does not close the same FILE a second time.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      failed_(std::exchange(other.failed_, false)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The file held until now is closed first, or it would leak; the result of that close is
    // dropped.
    close();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
    failed_ = std::exchange(other.failed_, false);
  }
  return *this;
}

bool FileHandle::isOpen() const { return file_ != nullptr; }

FileHandle::operator bool() const { return isOpen(); }

const std::string& FileHandle::path() const { return path_; }

const std::string& FileHandle::error() const { return error_; }

bool FileHandle::write(std::string_view data) {
  if (file_ == nullptr) return fail("write to a closed file");
  // Cleared so that fail() adds a system reason only when this call set one.
  errno = 0;
  if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) return fail("write");
  return true;
}

bool FileHandle::flush() {
  if (file_ == nullptr) return fail("flush a closed file");
  errno = 0;
  if (std::fflush(file_) != 0) return fail("write");
  return true;
}

bool FileHandle::readAll(std::string& out) {
  out.clear();
  if (file_ == nullptr) return fail("read a closed file");
  char buffer[4096];
  std::size_t n = 0;
  errno = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart. On
  // an error, out keeps what was read before it.
  if (std::ferror(file_) != 0) return fail("read");
  return true;
}

bool FileHandle::close() {
  if (file_ == nullptr) return false;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  // fclose releases the FILE even when it fails, so the pointer must not be used again.
  file_ = nullptr;
  if (!closed) return fail("close");
  // False after an earlier failed write, even when fclose itself succeeds.
  return !failed_;
}

bool FileHandle::fail(const char* what) {
  failed_ = true;
  error_ = std::string("cannot ") + what + " '" + path_ + "'";
  if (errno != 0) error_ += std::string(": ") + std::strerror(errno);
  return false;
}

}  // namespace fb
