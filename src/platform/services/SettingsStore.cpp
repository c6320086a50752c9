// What the settings store does the same on every machine: the cache that serves reads, the
// groups of keys, the writes that wait, and saying a fault of writing once. How the table is
// kept is the host's: an SQLite file on the desktop (host/desktop/backends/
// SqliteSettingsStore.cpp), the page's local storage in a browser
// (host/web/backends/BrowserSettingsStore.cpp).
#include "platform/services/SettingsStore.h"

#include "platform/services/Log.h"

namespace fb {

SettingsStore::SettingsStore(Log& log) : log_(log) {}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory(Log& log) {
  return std::unique_ptr<SettingsStore>(new SettingsStore(log));
}

void SettingsStore::report(Log& log, const std::string& line) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      text += "\\x";
      text += hex[byte >> 4];
      text += hex[byte & 0x0F];
    } else {
      text += c;
    }
  }
  log.error(text);
}

int SettingsStore::getInt(std::string_view key, int def) const {
  const auto it = cache_.find(key);
  return it != cache_.end() ? it->second : def;
}

bool SettingsStore::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::vector<std::pair<std::string, int>> SettingsStore::all() const {
  return std::vector<std::pair<std::string, int>>(cache_.begin(), cache_.end());
}

SettingsStore::Group::Group(SettingsStore& store) : store_(store) { ++store_.groupDepth_; }

SettingsStore::Group::~Group() { store_.endGroup(); }

void SettingsStore::setInt(std::string_view key, int value) {
  Group group(*this);
  stage(key, value);
}

void SettingsStore::setInts(std::span<const Entry> entries) {
  Group group(*this);
  for (const Entry& e : entries) stage(e.key, e.value);
}

void SettingsStore::deleteKey(std::string_view key) {
  Group group(*this);
  stage(key, std::nullopt);
}

void SettingsStore::stage(std::string_view key, std::optional<int> value) {
  const auto it = cache_.find(key);
  if (!value) {
    if (it != cache_.end()) cache_.erase(it);
  } else if (it != cache_.end()) {
    it->second = *value;
  } else {
    cache_.emplace(std::string(key), *value);
  }
  if (!groupKey_) groupKey_ = std::string(key);
  // A store in memory never promised to keep anything, so nothing of it waits; one that
  // cannot be written still holds what this session did not save.
  if (!path_.empty() || readOnly_) pending_.insert_or_assign(std::string(key), value);
  if (value && listener_) heard_.emplace_back(std::string(key), *value);
}

void SettingsStore::endGroup() {
  if (--groupDepth_ > 0) return;
  if (!pending_.empty()) save(groupKey_.value_or(std::string()));
  groupKey_.reset();
  // Heard only now: a trace line that said a value was written before it was kept would
  // claim a save that a kill could still take away.
  std::vector<std::pair<std::string, int>> heard;
  heard.swap(heard_);
  for (const auto& [key, value] : heard) listener_(key, value);
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
  std::vector<std::string> keys;
  keys.reserve(pending_.size());
  for (const auto& entry : pending_) keys.push_back(entry.first);
  return keys;
}

void SettingsStore::setClock(Clock clock) { clock_ = std::move(clock); }

void SettingsStore::setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

bool SettingsStore::inMemory() const { return path_.empty(); }

bool SettingsStore::readOnly() const { return readOnly_; }

bool SettingsStore::holdsUnsavedWrites() const { return readOnly_ || !pending_.empty(); }

const std::string& SettingsStore::path() const { return path_; }

void SettingsStore::noteWriteWorked() {
  if (faultSaid_ && !mendedSince_) mendedSince_ = clock_();
}

// A disk or a quota that fills and frees in turn is one fault, not a line for every recovery.
void SettingsStore::reportWriteFailure(std::string_view key) {
  const bool stayedMended = mendedSince_ && clock_() - *mendedSince_ >= kFaultMendedAfter;
  mendedSince_.reset();
  if (faultSaid_ && !stayedMended) return;
  faultSaid_ = true;
  report(log_, "settings: cannot save '" + std::string(key) + "' in " + placeForLog() + " (" + writeError_ +
                   "); the value holds for this session and is saved with the next write that succeeds");
}

}  // namespace fb
