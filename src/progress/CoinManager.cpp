#include "progress/CoinManager.h"

#include <cstdint>
#include <limits>

#include "platform/loop/Engine.h"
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
  engine().settings().setInt(kCoinKey, saturate(int64_t{GetTotalCoin()} + coin));
  UpdateCoinText.raise();
}

int CoinManager::LevelCoin() const { return saturate(int64_t{levelCoin} * multiplier); }

void CoinManager::describe(fb::TypeBuilder<CoinManager>& type) { type.name("CoinManager"); }
