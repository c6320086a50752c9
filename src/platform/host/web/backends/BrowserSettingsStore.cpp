// The settings store in a browser. The class is the one the desktop has (see
// SettingsStore.h); only its keeping differs. A page cannot make a file durable at a moment
// of its choosing (IndexedDB writes finish some time later), but the page's local storage is
// written synchronously: once setItem() returns, a reload or a new visit reads the value.
// So the whole table lives there as one JSON object of integers under one item, rewritten by
// every write; a write that returned is kept. A damaged item is set aside under a dated name
// and the game starts afresh, and a browser that refuses local storage (a private window
// with storage off, a full quota) leaves the game on the store in memory; each case writes
// one line to the error log.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/SettingsStore.h"

namespace fb {
namespace {

constexpr const char* kItem = "frostbeam.settings";
constexpr const char* kInMemoryNotice = "; progress is kept in memory only and will not be saved";

// Returns the stored text in a malloc'd string, null when there is none; sets *failed when
// the storage cannot be reached at all.
// clang-format off
EM_JS(char*, storageRead, (const char* item, int* failed), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(item));
    if (text == null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  } catch (e) {
    HEAP32[failed >> 2] = 1;
    return 0;
  }
});
// clang-format on

// 0 when written; otherwise the browser's reason in a malloc'd string.
// clang-format off
EM_JS(char*, storageWrite, (const char* item, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
    return 0;
  } catch (e) {
    var reason = String(e && e.name ? e.name : e);
    var size = lengthBytesUTF8(reason) + 1;
    var memory = _malloc(size);
    stringToUTF8(reason, memory, size);
    return memory;
  }
});
// clang-format on

std::string takeText(char* text) {
  std::string copy = text != nullptr ? text : "";
  std::free(text);
  return copy;
}

// The table as stored; false with the reason when the text is not an object of integers.
bool parseTable(const std::string& text, std::map<std::string, int, std::less<>>& into, std::string& reason) {
  const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    reason = "not a JSON object";
    return false;
  }
  for (const auto& [key, value] : table.items()) {
    if (!value.is_number_integer()) {
      reason = "the value of '" + key + "' is not an integer";
      return false;
    }
    const auto number = value.get<long long>();
    into.insert_or_assign(key, static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX)));
  }
  return true;
}

std::string tableText(const std::map<std::string, int, std::less<>>& table) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : table) object[key] = value;
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

SettingsStore::SettingsStore(Log& log) : log_(log) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::openInMemory(Log& log) {
  return std::unique_ptr<SettingsStore>(new SettingsStore(log));
}

// The folder plays no part here: a page has one local storage of its own.
std::unique_ptr<SettingsStore> SettingsStore::open(const std::string&, Log& log) {
  auto store = openInMemory(log);
  const std::string where = std::string("local storage '") + kItem + "'";
  int failed = 0;
  char* raw = storageRead(kItem, &failed);
  if (failed != 0) {
    log.error("settings: the browser refuses " + where + kInMemoryNotice);
    return store;
  }
  if (raw != nullptr) {
    const std::string text = takeText(raw);
    std::string reason;
    if (!parseTable(text, store->cache_, reason)) {
      store->cache_.clear();
      const std::string aside =
          std::string(kItem) + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
      char* moveError = storageWrite(aside.c_str(), text.c_str());
      const std::string moved = moveError == nullptr ? "moved it aside as '" + aside + "'"
                                                     : "could not keep a copy (" + takeText(moveError) + ")";
      log.error("settings: " + where + " was damaged (" + reason + "); " + moved + " and started a fresh store");
    }
  }
  // The item is written at once, so that a refusal shows now rather than at the first coin.
  // Storage that reads but refuses writes (a full quota) still gives the stored progress.
  char* error = storageWrite(kItem, tableText(store->cache_).c_str());
  if (error != nullptr) {
    store->readOnly_ = true;
    log.error("settings: cannot write " + where + " (" + takeText(error) +
              "); playing with the stored progress, but nothing will be saved");
    return store;
  }
  // A store with a place is one that keeps its writes.
  store->path_ = where;
  return store;
}

int SettingsStore::getInt(std::string_view key, int def) const {
  const auto it = cache_.find(key);
  return it != cache_.end() ? it->second : def;
}

bool SettingsStore::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::vector<std::pair<std::string, int>> SettingsStore::all() const {
  return std::vector<std::pair<std::string, int>>(cache_.begin(), cache_.end());
}

void SettingsStore::cache(std::string_view key, int value) {
  const auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second = value;
  } else {
    cache_.emplace(std::string(key), value);
  }
}

void SettingsStore::setInt(std::string_view key, int value) {
  cache(key, value);
  if (!path_.empty()) persist(key, value);
  if (listener_) listener_(key, value);
}

// One item holds the whole table, so keys written together land together by nature.
void SettingsStore::setInts(std::span<const Entry> entries) {
  if (entries.empty()) return;
  for (const Entry& e : entries) cache(e.key, e.value);
  if (!path_.empty()) persist(entries.front().key, entries.front().value);
  if (listener_) {
    for (const Entry& e : entries) listener_(e.key, e.value);
  }
}

void SettingsStore::deleteKey(std::string_view key) {
  const auto it = cache_.find(key);
  if (it != cache_.end()) cache_.erase(it);
  if (!path_.empty()) persist(key, std::nullopt);
}

void SettingsStore::setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

bool SettingsStore::inMemory() const { return path_.empty(); }

bool SettingsStore::readOnly() const { return readOnly_; }

bool SettingsStore::holdsUnsavedWrites() const { return readOnly_ || writeFailing_; }

const std::string& SettingsStore::path() const { return path_; }

// The whole table goes every time, so a write that failed is made good by the next one that
// succeeds without keeping a list of what waits.
void SettingsStore::persist(std::string_view key, std::optional<int>) {
  char* error = storageWrite(kItem, tableText(cache_).c_str());
  if (error == nullptr) {
    writeFailing_ = false;
    return;
  }
  writeError_ = takeText(error);
  reportWriteFailure(key);
}

void SettingsStore::reportWriteFailure(std::string_view key) {
  if (writeFailing_) return;
  writeFailing_ = true;
  log_.error("settings: cannot save '" + std::string(key) + "' in " + path_ + " (" + writeError_ +
             "); the value holds for this session and is saved with the next write that succeeds");
}

}  // namespace fb
