#pragma once
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Prefab.h"

// Decides which level template the player meets, spawns it, and advances the stored
// progress when a level is completed. Templates play in list order once; after that they
// come at random from the tail of the list, never the same one twice in a row. Bonus levels
// come whenever the session count is a multiple of the step.
class LevelManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<LevelManager>& type);
  std::vector<fb::Prefab> levels;       // the regular levels, in playing order
  std::vector<fb::Prefab> bonusLevels;  // the bonus levels, drawn at random
  // The lowest index a random pick may return once the regular list is used up.
  int randomIndex = 0;
  bool hasBonusLevel = false;  // whether bonus levels come at all
  int bonusLevelStep = 3;      // a bonus level comes whenever "Session" is a multiple of this
  // The edition of the order of `levels`. A stored "LevelIndex" counts in the edition
  // stored as "LevelOrder" (1 when missing); an older one is moved to where its level is
  // now through `formerOrder`: entry i is the present index of the level that was at i.
  // Such a save then plays the levels it has not met, in list order from there, before the
  // random tail.
  int levelOrder = 1;
  std::vector<int> formerOrder;

  void SpawnLevel();
  // Records a completed level; relies on the kind of level SpawnLevel chose in this scene.
  void SaveLevel();
  int GetLevel() const;
  // The level number that saving this one leads to (the count stops at the top of its range).
  int GetNextLevel() const;
  void LevelUp(bool state);
  bool IsLevelUp() const;
  bool IsBonusLevel() const { return isBonusLevel; }

  // A designer's run of one level (--level): that template is spawned whatever the stored
  // progress says, the title screen is skipped, and completing it leaves "Level",
  // "LevelIndex" and "Session" as they were. The path is relative to the data folder; empty
  // gives the game its own choice again. It outlives scene reloads, so retries and F5 play
  // the same level.
  static void PlayOnly(std::string templatePath);
  static const std::string& OnlyLevel();

  void onStart() override;

 private:
  bool SpawnOnlyLevel();
  void UpgradeLevelIndex();
  void ResumeUpgradedSave();
  bool PlayedInFormerOrder(int index) const;
  int NextOnWalk() const;
  bool CheckBonusLevel();
  int FindLevelIndex();
  int GetLevelIndex() const;
  size_t PlayedIndex() const;
  int GenerateRandomIndex();
  int GetSession() const;

  bool isBonusLevel = false;  // the level spawned in this scene is a bonus level; decided at spawn
};
