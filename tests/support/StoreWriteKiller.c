// Preloaded into the game by the kill tests: counts the write calls that reach the settings
// store's files and kills the process at a chosen one, so that a test can end the game at
// every write of one save rather than at random moments.
//
//   FROSTBEAM_KILL_AT_STORE_WRITE=N  SIGKILL just before the Nth such call (counted from 1)
//   FROSTBEAM_STORE_WRITE_LOG=FILE   append "N BYTES" for each call: its number, and the size
//                                    of the file named by FROSTBEAM_STORE_WRITE_TRACE then
//                                    (the game's trace, to tell which save a call belongs to)
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static atomic_long calls;

static int isStoreFile(int fd) {
  char link[64];
  char target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 0;
  target[n] = '\0';
  const char* name = strrchr(target, '/');
  name = name ? name + 1 : target;
  // The database, its log and its rollback journal; the log's index is shared memory.
  return strcmp(name, "settings.db") == 0 || strcmp(name, "settings.db-wal") == 0 ||
         strcmp(name, "settings.db-journal") == 0;
}

static void logCall(long number) {
  const char* logPath = getenv("FROSTBEAM_STORE_WRITE_LOG");
  if (logPath == NULL) return;
  const char* tracePath = getenv("FROSTBEAM_STORE_WRITE_TRACE");
  struct stat traced;
  const long long size = tracePath != NULL && stat(tracePath, &traced) == 0 ? (long long)traced.st_size : -1;
  char line[64];
  const int length = snprintf(line, sizeof line, "%ld %lld\n", number, size);
  const int out = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) return;
  ssize_t (*realWrite)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (realWrite(out, line, (size_t)length) < 0) {
  }
  close(out);
}

static void beforeWrite(int fd) {
  if (!isStoreFile(fd)) return;
  const long number = atomic_fetch_add(&calls, 1) + 1;
  logCall(number);
  const char* killAt = getenv("FROSTBEAM_KILL_AT_STORE_WRITE");
  if (killAt != NULL && atol(killAt) == number) raise(SIGKILL);
}

#define NEXT(name, type) ((type)dlsym(RTLD_NEXT, name))

ssize_t write(int fd, const void* buf, size_t count) {
  beforeWrite(fd);
  return NEXT("write", ssize_t(*)(int, const void*, size_t))(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  beforeWrite(fd);
  return NEXT("pwrite", ssize_t(*)(int, const void*, size_t, off_t))(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  beforeWrite(fd);
  return NEXT("pwrite64", ssize_t(*)(int, const void*, size_t, off64_t))(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  beforeWrite(fd);
  return NEXT("writev", ssize_t(*)(int, const struct iovec*, int))(fd, iov, count);
}

int ftruncate(int fd, off_t length) {
  beforeWrite(fd);
  return NEXT("ftruncate", int (*)(int, off_t))(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  beforeWrite(fd);
  return NEXT("ftruncate64", int (*)(int, off64_t))(fd, length);
}
