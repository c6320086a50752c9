#pragma once
#include <span>

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/services/SettingsStore.h"

// The coin wallet: the total lives in the settings store, the coins gained in this scene
// here, and every change is announced so that whatever shows the total can refresh.
class CoinManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<CoinManager>& type);
  // Raised after every change of the wallet. Process-wide: its subscribers outlive reloads.
  static fb::Event<> UpdateCoinText;

  int GetTotalCoin() const;
  // Any amount, zero and negative included, goes to the scene's count and to the total.
  void UpdateCoin(int coin);
  // Pays coin from the wallet and writes alongWith in the same transaction of the settings
  // store, so that a kill at any moment leaves both or neither. Refuses (writing nothing)
  // an amount below zero or above the wallet. The scene's count is not touched: spending
  // is not a coin gained or lost in the level.
  bool SpendCoin(int coin, std::span<const fb::SettingsStore::Entry> alongWith);
  // The scene's coins, times the multiplier.
  int LevelCoin() const;
  int Multiplier() const { return multiplier; }
  void Multiplier(int value) { multiplier = value; }

 private:
  int levelCoin = 0;   // coins gained in this scene: the sum of every amount given to UpdateCoin
  int multiplier = 1;  // factor on levelCoin when read as LevelCoin; the game leaves it 1
};
