#pragma once
// A small disk of its own (a tmpfs) for tests of what a full or read-only disk does to the
// game. Mounting needs root; elsewhere a read-only folder falls back to file permissions,
// and a full disk is not to be had, so those tests skip with a plain message.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class ScratchDisk {
 public:
  // Mounted at a fresh folder under /tmp; empty path() when it could not be (see why()).
  explicit ScratchDisk(std::size_t bytes) {
    char pattern[] = "/tmp/frostbeam-disk-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
      why_ = std::strerror(errno);
      return;
    }
    folder_ = made;
    if (geteuid() != 0) {
      why_ = "a disk of its own needs root";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~ScratchDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (folder_.empty()) return;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return folder_; }
  std::string file(const std::string& name) const { return folder_ + "/" + name; }

  // Nothing on the disk can be changed afterwards, not even by root.
  bool makeReadOnly() {
    if (!mounted_) return false;
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  bool makeWritable() {
    if (!mounted_) return false;
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, nullptr) == 0;
  }

 private:
  std::string folder_;
  std::string why_;
  bool mounted_ = false;
};

// A folder nobody may write in: a read-only disk when the tests run as root (who ignores
// permissions), else the folder's own permissions. False with the reason when neither works.
inline bool makeFolderReadOnly(ScratchDisk& disk, std::string& why) {
  if (disk.mounted()) {
    if (disk.makeReadOnly()) return true;
    why = "cannot remount the disk read-only";
    return false;
  }
  if (geteuid() == 0) {
    why = disk.why();
    return false;
  }
  std::error_code ec;
  std::filesystem::permissions(
      disk.path(),
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove, ec);
  if (ec) why = ec.message();
  return !ec;
}

}  // namespace testsupport
