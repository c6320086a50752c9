/*
 * Adds gains to the stored total and the scene's count, and takes payments from the total. The
 * event is raised after the writes, so a handler that reads the total gets the new one.
 */
#include "progress/CoinManager.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"

fb::Event<> CoinManager::UpdateCoinText;

namespace {

constexpr const char* kCoinKey = "Coin";

// A wallet stops at the ends of its range rather than wrapping round to the other sign.
int saturate(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

int CoinManager::GetTotalCoin() const { return engine().settings().getInt(kCoinKey, 0); }

void CoinManager::UpdateCoin(int coin) {
  levelCoin = saturate(int64_t{levelCoin} + coin);
  // Widened before adding: 2147483647 plus 5 stays at 2147483647 instead of overflowing.
  engine().settings().setInt(kCoinKey, saturate(int64_t{GetTotalCoin()} + coin));
  UpdateCoinText.raise();
}

bool CoinManager::SpendCoin(int coin, std::span<const fb::SettingsStore::Entry> alongWith) {
  const int total = GetTotalCoin();
  // Past this check total - coin lies between 0 and total, so it needs no clamping. A price of
  // zero passes and still writes alongWith.
  if (coin < 0 || coin > total) return false;
  std::vector<fb::SettingsStore::Entry> writes;
  writes.reserve(alongWith.size() + 1);
  writes.push_back({kCoinKey, total - coin});
  writes.insert(writes.end(), alongWith.begin(), alongWith.end());
  engine().settings().setInts(writes);
  UpdateCoinText.raise();
  return true;
}

// The product of two ints fits in 64 bits, so only the result needs clamping.
int CoinManager::LevelCoin() const { return saturate(int64_t{levelCoin} * multiplier); }

void CoinManager::describe(fb::TypeBuilder<CoinManager>& type) { type.name("CoinManager"); }
