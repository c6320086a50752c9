#pragma once
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Prefab.h"

// Decides which level template the player meets, spawns it, and advances the stored
// progress when a level is completed. Templates play in list order once; after that they
// come at random from the tail of the list, never the same one twice in a row. Bonus levels
// come whenever the session count is a multiple of the step.
class LevelManager : public fb::Component {
 public:
  std::vector<fb::Prefab> levels;
  std::vector<fb::Prefab> bonusLevels;
  // The lowest index a random pick may return once the regular list is used up.
  int randomIndex = 0;
  bool hasBonusLevel = false;
  int bonusLevelStep = 3;

  void SpawnLevel();
  // Records a completed level; relies on the kind of level SpawnLevel chose in this scene.
  void SaveLevel();
  int GetLevel() const;
  void LevelUp(bool state);
  bool IsLevelUp() const;
  bool IsBonusLevel() const { return isBonusLevel; }

  void onStart() override;

 private:
  bool CheckBonusLevel();
  int FindLevelIndex();
  int GetLevelIndex() const;
  int GenerateRandomIndex();
  int GetSession() const;

  bool isBonusLevel = false;
};
