// The settings store on the desktop: the class of platform/services/SettingsStore.h, its
// table kept in an SQLite file of the data folder. The browser keeps it in the page (see
// host/web/backends/BrowserSettingsStore.cpp).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"
#include "platform/services/SettingsStore.h"

namespace fb {

namespace {

constexpr const char* kDatabaseName = "settings.db";
// Another copy of the game may hold the write lock for a moment; wait rather than fail.
constexpr int kBusyTimeoutMs = 1000;

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int clampToInt(sqlite3_int64 value) {
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// sqlite reads a null text pointer as SQL NULL, and an empty view may carry one.
int bindKey(sqlite3_stmt* statement, std::string_view key) {
  if (key.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  const char* text = key.empty() ? "" : key.data();
  return sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a pragma that answers in one row of text: SQLITE_ROW with the answer, or the code of
// the step that failed.
int pragmaAnswer(sqlite3* db, const char* sql, std::string& answer) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(statement);
  return rc;
}

bool pathTaken(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Never overwrites an earlier casualty: two failures within one second get distinct names.
std::string freeCorruptName(const std::string& path) {
  const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string candidate = base;
  for (int n = 2; pathTaken(candidate) || pathTaken(candidate + "-wal") || pathTaken(candidate + "-shm"); ++n) {
    candidate = base + "." + std::to_string(n);
  }
  return candidate;
}

// The -wal and -shm files move under the matching names, so sqlite can still open the
// moved copy together with its log if someone wants to rescue it.
bool moveAside(const std::string& path, std::string& movedTo, std::string& reason) {
  movedTo = freeCorruptName(path);
  std::error_code ec;
  std::filesystem::rename(path, movedTo, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (!pathTaken(from)) continue;
    std::filesystem::rename(from, movedTo + suffix, ec);
    if (ec) {
      // A stale log next to a fresh database would be replayed into it; drop it instead.
      std::filesystem::remove(from, ec);
    }
  }
  return true;
}

// SQLite opens whatever lies at the store's paths; a named pipe there would hang the game
// on its first read. Empty when each is a regular file or not there.
std::string otherFileAt(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string at = path + suffix;
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0) continue;
    const std::string kind = RegularFile::otherKind(info.st_mode);
    if (!kind.empty()) return "'" + at + "' is " + kind + ", not a regular file";
  }
  return {};
}

bool isEmptyFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec;
}

std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// A file name as a URI that SQLite reads as a file nothing else will change, so that it
// needs neither a lock nor the log's index beside it.
std::string immutableUri(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(path).string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += c;
    } else {
      uri += '%';
      uri += hex[byte >> 4];
      uri += hex[byte & 0x0F];
    }
  }
  return uri + "?immutable=1";
}

// The data folders this process holds, each locked once however many stores use it.
struct HeldFolder {
  int fd = -1;
  int users = 0;
};

std::mutex& heldFoldersMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, HeldFolder>& heldFolders() {
  static std::map<std::string, HeldFolder> folders;
  return folders;
}

// Files that this open made and that must not outlive its failure: an empty file left by a
// first launch on a full disk would pass for a damaged store at the next.
struct NewFiles {
  explicit NewFiles(const std::string& path) : path_(path) {
    for (std::size_t i = 0; i < kSuffixes.size(); ++i) existed_[i] = pathTaken(path + kSuffixes[i]);
  }
  void removeMade() const {
    std::error_code ec;
    for (std::size_t i = 0; i < kSuffixes.size(); ++i)
      if (!existed_[i]) std::filesystem::remove(path_ + kSuffixes[i], ec);
  }

 private:
  static constexpr std::array<const char*, 4> kSuffixes = {"", "-wal", "-shm", "-journal"};
  std::string path_;
  std::array<bool, 4> existed_{};
};

}  // namespace

SettingsStore::~SettingsStore() {
  saveWaiting();
  detach();
  releaseFolder();
}

// flock() on the folder itself: the lock goes with the process, so a copy that was killed
// never leaves the folder held, and there is no lock file to leave behind.
bool SettingsStore::holdFolder(const std::string& dataDir) {
  std::error_code ec;
  std::string key = std::filesystem::weakly_canonical(dataDir, ec).string();
  if (ec || key.empty()) key = dataDir;
  std::lock_guard<std::mutex> guard(heldFoldersMutex());
  HeldFolder& held = heldFolders()[key];
  if (held.users == 0) {
    const int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot even be opened is not one another copy can write in either.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool taken = errno == EWOULDBLOCK;
      ::close(fd);
      if (taken) {
        heldFolders().erase(key);
        return false;
      }
    } else {
      held.fd = fd;
    }
  }
  ++held.users;
  heldFolder_ = key;
  return true;
}

void SettingsStore::releaseFolder() {
  if (heldFolder_.empty()) return;
  std::lock_guard<std::mutex> guard(heldFoldersMutex());
  const auto it = heldFolders().find(heldFolder_);
  heldFolder_.clear();
  if (it == heldFolders().end() || --it->second.users > 0) return;
  if (it->second.fd >= 0) ::close(it->second.fd);
  heldFolders().erase(it);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& dataDir, Log& log) {
  auto store = openInMemory(log);
  if (dataDir.empty()) {
    report(log, std::string("settings: no data folder") + kInMemoryNotice);
    return store;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    report(log, "settings: cannot create the data folder '" + dataDir + "' (" + ec.message() + ")" + kInMemoryNotice);
    return store;
  }

  const std::string path = (std::filesystem::path(dataDir) / kDatabaseName).string();
  if (const std::string other = otherFileAt(path); !other.empty()) {
    report(log, "settings: " + other + kInMemoryNotice);
    return store;
  }
  if (!store->holdFolder(dataDir)) {
    const std::string busy = "settings: another copy of the game is using the data folder '" + dataDir + "'";
    if (pathTaken(path) && store->attachReadOnly(path).outcome == Attach::Ok) {
      report(log, busy + "; playing with the stored progress, but nothing this copy does will be saved");
    } else {
      report(log, busy + kInMemoryNotice);
    }
    return store;
  }
  // SQLite takes an empty file for a new database, but ours is never empty once made: one
  // that is has lost what it held.
  AttachResult result = isEmptyFile(path) ? AttachResult{Attach::Damaged, "the file is empty"} : store->attach(path);
  if (result.outcome == Attach::Ok) return store;
  if (result.outcome == Attach::Failed) {
    // A file that cannot be written can often still be read: the player keeps their
    // progress for this run, though none of it can be saved.
    const bool noRoom = store->openErrno_ == ENOSPC || store->openErrno_ == EDQUOT || store->openErrno_ == EFBIG;
    if (pathTaken(path) && store->attachReadOnly(path).outcome == Attach::Ok) {
      store->waitsForRoom_ = noRoom;
      report(log, "settings: cannot write '" + path + "' (" + result.reason +
                      (noRoom ? "; the disk is full); playing with the stored progress, saved once there is room"
                              : "); playing with the stored progress, but nothing will be saved"));
      return store;
    }
    if (noRoom && !pathTaken(path)) {
      // A first launch: nothing stored to lose, and everything of this session to save
      // once the disk has room for the file.
      store->path_ = path;
      store->readOnly_ = true;
      store->waitsForRoom_ = true;
      report(log, "settings: cannot create '" + path + "' (" + result.reason +
                      "; the disk is full); playing in memory, saved once there is room");
      return store;
    }
    report(log, "settings: cannot open '" + path + "' (" + result.reason + ")" + kInMemoryNotice);
    return store;
  }

  std::string movedTo;
  std::string moveReason;
  if (!moveAside(path, movedTo, moveReason)) {
    report(log, "settings: '" + path + "' is damaged (" + result.reason + ") and cannot be moved aside (" + moveReason +
                    ")" + kInMemoryNotice);
    return store;
  }
  const std::string damage =
      "settings: '" + path + "' was damaged (" + result.reason + "); moved it aside as '" + movedTo + "'";
  AttachResult fresh = store->attach(path);
  if (fresh.outcome == Attach::Ok) {
    report(log, damage + " and started a fresh store");
  } else {
    report(log, damage + " but cannot create a fresh one (" + fresh.reason + ")" + kInMemoryNotice);
  }
  return store;
}

SettingsStore::AttachResult SettingsStore::attach(const std::string& path) {
  const NewFiles made(path);
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    AttachResult result = failure(rc, "open");
    openErrno_ = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    detach();
    made.removeMade();
    return result;
  }
  path_ = path;
  AttachResult result = checkAndLoad();
  openErrno_ = result.outcome == Attach::Ok ? 0 : sqlite3_system_errno(db_);
  // SQLite may say the disk is full without the system's own word for it.
  if (result.outcome != Attach::Ok && openErrno_ == 0 && (sqlite3_errcode(db_) & 0xff) == SQLITE_FULL)
    openErrno_ = ENOSPC;
  if (result.outcome == Attach::Damaged) {
    // Closing would checkpoint the log into the damaged file and delete it; keep both
    // as they are for whoever wants to rescue them.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  if (result.outcome != Attach::Ok) {
    detach();
    // Half-read rows of a file we gave up on must not pose as stored values.
    cache_.clear();
    if (result.outcome == Attach::Failed) made.removeMade();
  }
  return result;
}

// Read-only: first as usual, which also reads a log left by a run that was killed; when
// the folder does not even allow the log's index beside the file, as a file that nothing
// else changes.
SettingsStore::AttachResult SettingsStore::attachReadOnly(const std::string& path) {
  AttachResult result = openReadOnly(path.c_str(), SQLITE_OPEN_READONLY);
  if (result.outcome != Attach::Ok)
    result = openReadOnly(immutableUri(path).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (result.outcome == Attach::Ok) {
    path_ = path;
    readOnly_ = true;
  }
  return result;
}

SettingsStore::AttachResult SettingsStore::openReadOnly(const char* name, int flags) {
  const int rc = sqlite3_open_v2(name, &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  AttachResult result = rc == SQLITE_OK ? checkFile() : failure(rc, "open");
  if (result.outcome == Attach::Ok) result = checkShape();
  if (result.outcome == Attach::Ok) result = loadRows();
  if (result.outcome != Attach::Ok) {
    detach();
    cache_.clear();
  }
  return result;
}

SettingsStore::AttachResult SettingsStore::checkFile() {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A damaged page may lie where no query of ours would look; check the whole file once.
  std::string verdict;
  const int rc = pragmaAnswer(db_, "PRAGMA quick_check", verdict);
  if (rc != SQLITE_ROW) return failure(rc, "check");
  // The verdict names the database on a line of its own; the error log takes one line.
  if (verdict != "ok") return {Attach::Damaged, "integrity check: " + oneLine(verdict)};
  return {Attach::Ok, {}};
}

// A table of our name with other columns would never take a write: a damaged store.
SettingsStore::AttachResult SettingsStore::checkShape() {
  sqlite3_stmt* info = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(settings)", -1, &info, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "check the table");
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
    columns.emplace_back(name != nullptr ? name : "");
    if (columns.back() == "key" && sqlite3_column_int(info, 5) == 1) keyIsPrimary = true;
  }
  sqlite3_finalize(info);
  if (rc != SQLITE_DONE) return failure(rc, "check the table");
  if (columns.empty()) return {Attach::Ok, {}};  // a new file: the table is made next
  if (columns != std::vector<std::string>{"key", "value"} || !keyIsPrimary)
    return {Attach::Damaged, "the settings table has other columns than key and value"};
  return {Attach::Ok, {}};
}

SettingsStore::AttachResult SettingsStore::checkAndLoad() {
  if (sqlite3_db_readonly(db_, "main") == 1) return {Attach::Failed, "the file is read-only"};
  AttachResult result = checkFile();
  // A damaged file is moved aside as it was found, so nothing is changed before both checks.
  if (result.outcome == Attach::Ok) result = checkShape();
  if (result.outcome != Attach::Ok) return result;

  std::string journal;
  int rc = pragmaAnswer(db_, "PRAGMA journal_mode=WAL", journal);
  if (rc != SQLITE_ROW) return failure(rc, "set the journal mode");
  if (journal != "wal") return {Attach::Failed, "cannot keep a write-ahead log (journal mode " + journal + ")"};

  // The log is folded into the file every few writes and cut back afterwards, so that it
  // never grows to fill a small disk; left to itself it reaches megabytes first.
  const char* setup =
      "PRAGMA synchronous=NORMAL;"
      "PRAGMA wal_autocheckpoint=16;"
      "PRAGMA journal_size_limit=65536;"
      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "set up");
  result = loadRows();
  if (result.outcome != Attach::Ok) return result;

  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "prepare");
  rc = sqlite3_prepare_v3(db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "prepare");
  return {Attach::Ok, {}};
}

SettingsStore::AttachResult SettingsStore::loadRows() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "read");
  cache_.clear();
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const int length = sqlite3_column_bytes(select, 0);
    if (key == nullptr) continue;
    cache_.insert_or_assign(std::string(key, static_cast<std::size_t>(length)),
                            clampToInt(sqlite3_column_int64(select, 1)));
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failure(rc, "read");
  return {Attach::Ok, {}};
}

SettingsStore::AttachResult SettingsStore::failure(int rc, const char* what) {
  std::string reason = std::string("cannot ") + what + ": ";
  reason += db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return {isDamage(rc) ? Attach::Damaged : Attach::Failed, reason};
}

void SettingsStore::detach() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = nullptr;
  remove_ = nullptr;
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
  readOnly_ = false;
}

// While the disk is full every value of the session waits; each write then tries the file
// again, and once it opens for writing everything that waited is saved in one go. A file
// that cannot be written for other reasons was said at the start and is not tried again.
void SettingsStore::save(const std::string& key) {
  if (waitsForRoom_) {
    if (regainWrites() && !flushPending()) reportWriteFailure(key);
    return;
  }
  if (writable() && !flushPending()) reportWriteFailure(key);
}

bool SettingsStore::saveWaiting() {
  if (pending_.empty()) return true;
  if (waitsForRoom_) return regainWrites() && flushPending();
  return writable() && flushPending();
}

bool SettingsStore::regainWrites() {
  const std::string path = path_;
  // Opening reads the stored values; the session's own stand above them.
  const auto session = cache_;
  const auto waiting = pending_;
  detach();
  const bool regained = attach(path).outcome == Attach::Ok;
  if (!regained) {
    // No file yet (a first launch), or one that still cannot be written: the session goes
    // on with what it holds.
    if (!pathTaken(path) || attachReadOnly(path).outcome != Attach::Ok) {
      path_ = path;
      readOnly_ = true;
    }
  }
  cache_ = session;
  pending_ = waiting;
  waitsForRoom_ = !regained;
  return regained;
}

bool SettingsStore::writable() const { return db_ != nullptr && !readOnly_; }

bool SettingsStore::flushPending() {
  if (writePending()) return true;
  // The disk may be full of nothing but our own log: fold it into the file, cut it back to
  // nothing, and try once more. A disk that is full for other reasons fails again, and the
  // values wait for the next write.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return writePending();
}

// Writes everything that waits in one transaction, so that it lands all together or not at all.
bool SettingsStore::writePending() {
  bool ok = execute("BEGIN IMMEDIATE");
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    ok = writeRow(it->first, it->second) == SQLITE_DONE;
  }
  ok = ok && execute("COMMIT");
  if (!ok) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  pending_.clear();
  noteWriteWorked();
  return true;
}

bool SettingsStore::execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  writeError_ = sqlite3_errmsg(db_);
  return false;
}

int SettingsStore::writeRow(std::string_view key, std::optional<int> value) {
  sqlite3_stmt* statement = value ? upsert_ : remove_;
  int rc = bindKey(statement, key);
  if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(statement, 2, *value);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) writeError_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

std::string SettingsStore::placeForLog() const { return "'" + path_ + "'"; }

}  // namespace fb
