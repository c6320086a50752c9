/*
 * Enters the four progress components in the type registry under their names, and lists the fields
 * that can be reached by name.
 */
#include "core/GameTypes.h"
#include "platform/data/TypeRegistry.h"
#include "progress/CoinManager.h"
#include "progress/FileManager.h"
#include "progress/LevelManager.h"
#include "progress/ScoreManager.h"

void registerProgressTypes(fb::TypeRegistry& types) {
  types.add<LevelManager>("LevelManager")
      .field("levels", &LevelManager::levels)
      .field("bonusLevels", &LevelManager::bonusLevels)
      .field("randomIndex", &LevelManager::randomIndex)
      .field("hasBonusLevel", &LevelManager::hasBonusLevel)
      .field("bonusLevelStep", &LevelManager::bonusLevelStep)
      .field("levelOrder", &LevelManager::levelOrder)
      .field("formerOrder", &LevelManager::formerOrder);
  types.add<CoinManager>("CoinManager");
  // No fields to list: both scores live in the settings store, not in the component.
  types.add<ScoreManager>("ScoreManager");
  types.add<FileManager>("FileManager").field("dataPath", &FileManager::dataPath);
}
