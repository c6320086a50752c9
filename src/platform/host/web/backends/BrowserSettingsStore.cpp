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
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/SettingsStore.h"

namespace fb {
namespace {

constexpr const char* kItem = "frostbeam.settings";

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
    // A whole number beyond 64 bits reads as a float; it is still a whole number.
    const bool whole = value.is_number_float() && std::isfinite(value.get<double>()) &&
                       std::trunc(value.get<double>()) == value.get<double>();
    if (!value.is_number_integer() && !whole) {
      reason = "the value of '" + key + "' is not an integer";
      return false;
    }
    // A number above the signed range reads as unsigned, and taken as signed it wrapped
    // round to a negative one: a wallet of 2^64 - 1 became -1. Every number holds at the
    // ends of the range instead.
    int stored = 0;
    if (whole) {
      stored = static_cast<int>(std::clamp<double>(value.get<double>(), INT_MIN, INT_MAX));
    } else if (value.is_number_unsigned()) {
      stored = static_cast<int>(std::min<unsigned long long>(value.get<unsigned long long>(), INT_MAX));
    } else {
      stored = static_cast<int>(std::clamp<long long>(value.get<long long>(), INT_MIN, INT_MAX));
    }
    into.insert_or_assign(key, stored);
  }
  return true;
}

std::string tableText(const std::map<std::string, int, std::less<>>& table) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : table) object[key] = value;
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

SettingsStore::~SettingsStore() = default;

// The folder plays no part here: a page has one local storage of its own.
std::unique_ptr<SettingsStore> SettingsStore::open(const std::string&, Log& log) {
  auto store = openInMemory(log);
  const std::string where = std::string("local storage '") + kItem + "'";
  int failed = 0;
  char* raw = storageRead(kItem, &failed);
  if (failed != 0) {
    report(log, "settings: the browser refuses " + where + kInMemoryNotice);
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
      if (moveError != nullptr) {
        // Too big to copy within the quota: the item is all there is of it, so it stays as
        // it is for someone to rescue, and nothing this session does is written over it.
        store->readOnly_ = true;
        report(log, "settings: " + where + " was damaged (" + reason + ") and cannot be copied aside (" +
                        takeText(moveError) + "); left as it is, playing afresh, but nothing will be saved");
        return store;
      }
      report(log, "settings: " + where + " was damaged (" + reason + "); moved it aside as '" + aside +
                      "' and started a fresh store");
    }
  }
  // The item is written at once, so that a refusal shows now rather than at the first coin.
  // Storage that reads but refuses writes (a full quota) still gives the stored progress.
  char* error = storageWrite(kItem, tableText(store->cache_).c_str());
  if (error != nullptr) {
    store->readOnly_ = true;
    report(log, "settings: cannot write " + where + " (" + takeText(error) +
                    "); playing with the stored progress, but nothing will be saved");
    return store;
  }
  // A store with a place is one that keeps its writes.
  store->path_ = where;
  return store;
}

// One item holds the whole table, so keys written together land together by nature; a group
// only keeps the table from being written once per key. The whole table goes every time, so
// a write that failed is made good by the next one that succeeds. A store with no place
// (in memory, or storage that refused writes) writes nothing.
void SettingsStore::save(const std::string& key) {
  if (path_.empty() || flushPending()) return;
  reportWriteFailure(key);
}

bool SettingsStore::flushPending() {
  char* error = storageWrite(kItem, tableText(cache_).c_str());
  if (error != nullptr) {
    writeError_ = takeText(error);
    return false;
  }
  pending_.clear();
  noteWriteWorked();
  return true;
}

bool SettingsStore::saveWaiting() {
  if (pending_.empty()) return true;
  return !path_.empty() && flushPending();
}

// The place already says what it is: local storage and the item's name.
std::string SettingsStore::placeForLog() const { return path_; }

}  // namespace fb
