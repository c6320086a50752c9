#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fb {

class Log;

// Persistent integers by string key: the game's progress (level, coins, skin, keys).
//
// Durability: the database runs in write-ahead-log mode with synchronous=NORMAL. Every
// setInt() has been appended to the log file by the time it returns, so it survives the
// process crashing or being killed at any later moment. Only a power loss or an operating
// system crash can take the last few writes, and even then the file stays consistent.
//
// Reads are served from a cache that mirrors the table, so reading in a frame costs no SQL.
// Keys come from outside (scene data, the command line) and only ever travel as bound
// parameters of prepared statements.
//
// The log is checkpointed into the file every few writes and kept small, so that it never
// fills a small disk; a write that fails for lack of space folds the log in and tries once
// more, and whatever still fails waits for the next write.
//
// A store never fails to open: a damaged database (one that fails its check, is empty, or
// holds a settings table of another shape) is moved aside and replaced by a fresh one; a
// file that can be read but not written is played read-only; a data folder that cannot be
// used at all leaves the game on a store in memory. Each case writes one line to the error log.
// A file that could not be opened for writing only because the disk was full is played
// read-only until a write finds room again; from then on it saves, this session's values first.
// A first launch on a full disk plays in memory the same way and makes the file once there
// is room; it never leaves an empty file behind.
//
// One process holds the data folder: a second copy of the game started on it plays the
// stored progress read-only and says so, since two copies each writing what they last read
// would add up coins that were spent.
class SettingsStore {
 public:
  using WriteListener = std::function<void(std::string_view key, int value)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  struct Entry {
    std::string_view key;
    int value;
  };

  // The database is "settings.db" in dataDir, which is created if missing. The log must
  // outlive the store. Never returns null.
  static std::unique_ptr<SettingsStore> open(const std::string& dataDir, Log& log);
  // A store that keeps nothing past the process (for runs that must not touch the disk).
  static std::unique_ptr<SettingsStore> openInMemory(Log& log);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int getInt(std::string_view key, int def) const;
  bool hasKey(std::string_view key) const;
  // Every stored key, sorted by key (byte order).
  std::vector<std::pair<std::string, int>> all() const;

  // Durable when it returns. A write that fails is logged once (until writes work again)
  // and survived: the value still holds for this session, and it is saved again with the
  // next write that succeeds.
  void setInt(std::string_view key, int value);
  // Several keys in one transaction: after a crash or a kill at any moment the database
  // holds all of them or none. Durable when it returns; a failure is handled as setInt()
  // handles one, and the keys that wait are saved again together.
  void setInts(std::span<const Entry> entries);
  void setInts(std::initializer_list<Entry> entries) {
    setInts(std::span<const Entry>(entries.begin(), entries.size()));
  }
  void deleteKey(std::string_view key);

  // Keys that belong together (a level's result, a purchase, a switch and what follows from
  // it): every write made while a group is open is saved in one transaction when the
  // outermost group closes, so a crash or a kill leaves all of them or none. Reads inside
  // the group see the new values at once; the write listener hears them once they are saved.
  class Group {
   public:
    explicit Group(SettingsStore& store);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    SettingsStore& store_;
  };

  // Tries once more to save what waits (the disk may have room again). True when nothing of
  // this session is left unsaved. The store also does this when it is destroyed.
  bool saveWaiting();
  // The keys whose values of this session are not in the file, sorted.
  std::vector<std::string> unsavedKeys() const;

  // A fault of writing is said once, and again only after writes have worked for a while.
  static constexpr std::chrono::seconds kFaultMendedAfter{60};
  // The clock that tells how long writes have worked again.
  void setClock(Clock clock);

  // Called after each setInt() and for each key of setInts() (not for deleteKey()), once
  // the write is done.
  void setWriteListener(WriteListener listener);

  bool inMemory() const;
  // The stored progress was read, but the file cannot be written: nothing is saved this run,
  // unless a full disk was all that stood in the way and has room again.
  bool readOnly() const;
  // Some value of this session is not in the file yet (a write failed and waits for the
  // next chance, or the file is read-only). False for a store in memory, which never
  // promised to keep anything.
  bool holdsUnsavedWrites() const;
  // The database file; empty for a store in memory.
  const std::string& path() const;

 private:
  // Ends the line of every fault that leaves the game on a store in memory.
  static constexpr const char* kInMemoryNotice = "; progress is kept in memory only and will not be saved";

  enum class Attach { Ok, Damaged, Failed };
  struct AttachResult {
    Attach outcome;
    std::string reason;
  };

  explicit SettingsStore(Log& log);

  AttachResult attach(const std::string& path);
  AttachResult checkAndLoad();
  AttachResult attachReadOnly(const std::string& path);
  AttachResult openReadOnly(const char* name, int flags);
  AttachResult checkFile();
  AttachResult checkShape();
  AttachResult loadRows();
  bool writable() const;
  AttachResult failure(int rc, const char* what);
  void detach();

  // Writes one line to the error log, with control characters escaped: keys and folder
  // names come from outside.
  static void report(Log& log, const std::string& line);
  // The store's place as the error log names it.
  std::string placeForLog() const;

  bool holdFolder(const std::string& dataDir);
  void releaseFolder();
  void stage(std::string_view key, std::optional<int> value);
  void endGroup();
  void save(const std::string& key);
  bool flushPending();
  bool writePending();
  bool execute(const char* sql);
  int writeRow(std::string_view key, std::optional<int> value);
  void reportWriteFailure(std::string_view key);
  void noteWriteWorked();
  bool regainWrites();

  Log& log_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, int, std::less<>> cache_;
  // Writes not yet in the file: those of an open group, those that failed and wait for the
  // next chance, and all of this session's on a file that cannot be written. An empty value
  // is a deletion.
  std::map<std::string, std::optional<int>, std::less<>> pending_;
  int groupDepth_ = 0;
  // The first key written in the open group, named if saving it fails.
  std::optional<std::string> groupKey_;
  // Writes of the open group that the listener hears once they are saved.
  std::vector<std::pair<std::string, int>> heard_;
  // The folder this store holds against other copies of the game; empty when none.
  std::string heldFolder_;
  bool faultSaid_ = false;
  // Since when writes have worked again after the fault was said.
  std::optional<std::chrono::steady_clock::time_point> mendedSince_;
  Clock clock_ = [] { return std::chrono::steady_clock::now(); };
  bool readOnly_ = false;
  // Read-only for want of room, not for want of permission: each write tries the file again.
  bool waitsForRoom_ = false;
  // Why the last attempt to open for writing failed, as the operating system said.
  int openErrno_ = 0;
  std::string writeError_;
  WriteListener listener_;
};

}  // namespace fb
