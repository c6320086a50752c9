#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace fb {

enum class FileMode {
  Read,    // an existing file
  Write,   // created, or emptied if it exists
  Append,  // created if missing, written at its end
};

// An open file, closed when the handle goes (or by close(), which says whether everything
// written reached the file). Obtained from Files::open().
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool isOpen() const;
  explicit operator bool() const;
  const std::string& path() const;
  // The reason of the last failure, as one readable sentence.
  const std::string& error() const;

  bool write(std::string_view data);
  bool flush();
  // Replaces out with the rest of the file.
  bool readAll(std::string& out);
  // True when the file was open and everything written to it reached it.
  bool close();

 private:
  friend class Files;
  FileHandle(std::FILE* file, std::string path);
  bool fail(const char* what);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  bool failed_ = false;
};

}  // namespace fb
