#pragma once
#include "platform/loop/Event.h"
#include "platform/object/Component.h"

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
  // The scene's coins, times the multiplier.
  int LevelCoin() const;
  int Multiplier() const { return multiplier; }
  void Multiplier(int value) { multiplier = value; }

 private:
  int levelCoin = 0;
  int multiplier = 1;
};
