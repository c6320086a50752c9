#include "progress/LevelManager.h"

#include <algorithm>
#include <limits>

#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"

namespace {

constexpr const char* kLevelKey = "Level";
constexpr const char* kLevelIndexKey = "LevelIndex";
constexpr const char* kSessionKey = "Session";
constexpr const char* kLevelUpKey = "LevelUp";
constexpr const char* kLevelOrderKey = "LevelOrder";
// A save from an earlier edition of the list goes on through the levels it has not played:
// from where its level is now to the end of the list, then round from the start, skipping
// those it had played in the former order, and into the random tail once back where it began.
// How many levels of the former order it had played:
constexpr const char* kFormerPlayedKey = "FormerPlayed";
// The index at which that walk through the present list began:
constexpr const char* kWalkStartKey = "WalkStart";

// A stored index can point past a list that has shrunk since it was saved (or be negative
// after a hand edit); wrapping keeps the pick inside the list and the same on every retry,
// and the progress moves on through the list as before.
size_t wrapIndex(int index, size_t count) {
  const auto n = static_cast<long long>(count);
  return static_cast<size_t>(((index % n) + n) % n);
}

// Counters stop at the top instead of wrapping into negative progress.
int nextCount(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

std::string& onlyLevelSlot() {
  static std::string path;
  return path;
}

}  // namespace

void LevelManager::PlayOnly(std::string templatePath) { onlyLevelSlot() = std::move(templatePath); }

const std::string& LevelManager::OnlyLevel() { return onlyLevelSlot(); }

void LevelManager::onStart() { SpawnLevel(); }

bool LevelManager::SpawnOnlyLevel() {
  const fb::Prefab level = engine().prefab(OnlyLevel());
  if (!level) return false;
  // A bonus level played on its own still ends in the chest room.
  isBonusLevel = false;
  for (const fb::Prefab& bonus : bonusLevels) isBonusLevel = isBonusLevel || bonus == level;
  scene().instantiate(*level.root, fb::Vec3(0.0f), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  return true;
}

void LevelManager::SpawnLevel() {
  if (!OnlyLevel().empty()) {
    SpawnOnlyLevel();
    return;
  }
  if (levels.empty()) return;
  UpgradeLevelIndex();
  CheckBonusLevel();
  const int index = FindLevelIndex();
  const std::vector<fb::Prefab>& list = isBonusLevel ? bonusLevels : levels;
  const fb::Prefab& level = list[wrapIndex(index, list.size())];
  if (!level) return;
  scene().instantiate(*level.root, fb::Vec3(0.0f), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LevelManager::UpgradeLevelIndex() {
  fb::SettingsStore& settings = engine().settings();
  if (settings.getInt(kLevelOrderKey, 1) >= levelOrder) {
    ResumeUpgradedSave();
    return;
  }
  // Only a save of the game's own has both keys (a first launch has neither, and the order is
  // stored with its first save); an index set on its own, as a tool does, is taken as it is.
  if (!settings.hasKey(kLevelKey) || !settings.hasKey(kLevelIndexKey)) return;
  const int former = GetLevelIndex();
  const int formerCount = static_cast<int>(formerOrder.size());
  fb::SettingsStore::Group together(settings);
  if (former >= 0 && former < formerCount) {
    // The former list was played in order, so the levels before the stored one are played;
    // past its end (its random tail) all of them are. Either way the level that was due
    // comes first, where it is now.
    const int played = GetLevel() > formerCount ? formerCount : former;
    const int start = formerOrder[static_cast<size_t>(former)];
    settings.setInt(kFormerPlayedKey, played);
    settings.setInts({{kLevelIndexKey, start}, {kWalkStartKey, start}});
  }
  settings.setInt(kLevelOrderKey, levelOrder);
}

// A save that an earlier build upgraded moved its index without its level number, and then
// ran out of the list early and replayed the first levels. Its path is found again from the
// two: a number of former levels played, then a run through the list from where the next
// of them is now.
void LevelManager::ResumeUpgradedSave() {
  fb::SettingsStore& settings = engine().settings();
  const int count = static_cast<int>(levels.size());
  if (formerOrder.empty() || settings.hasKey(kWalkStartKey) || !settings.hasKey(kLevelOrderKey)) return;
  const int level = settings.getInt(kLevelKey, 1);
  const int index = GetLevelIndex();
  if (level < 1 || level > count || index == level - 1) return;
  const int completed = level - 1;
  for (int played = std::min(static_cast<int>(formerOrder.size()) - 1, completed); played >= 0; --played) {
    const int start = formerOrder[static_cast<size_t>(played)];
    if (start + (completed - played) != index) continue;
    settings.setInts({{kFormerPlayedKey, played}, {kWalkStartKey, start}});
    return;
  }
}

bool LevelManager::PlayedInFormerOrder(int index) const {
  const int played = engine().settings().getInt(kFormerPlayedKey, 0);
  for (int i = 0; i < played && i < static_cast<int>(formerOrder.size()); ++i)
    if (formerOrder[static_cast<size_t>(i)] == index) return true;
  return false;
}

// The next index of an upgraded save's walk, or -1 once it is back where it began.
int LevelManager::NextOnWalk() const {
  const int count = static_cast<int>(levels.size());
  const int start = static_cast<int>(wrapIndex(engine().settings().getInt(kWalkStartKey, 0), levels.size()));
  for (int step = static_cast<int>(PlayedIndex()) + 1;; ++step) {
    const int index = step % count;
    if (index == start) return -1;
    if (!PlayedInFormerOrder(index)) return index;
  }
}

void LevelManager::SaveLevel() {
  fb::SettingsStore& settings = engine().settings();
  if (!OnlyLevel().empty()) {
    LevelUp(true);
    return;
  }
  // The level's result is one: a kill halfway must not leave the number ahead of the index.
  fb::SettingsStore::Group together(settings);
  if (!isBonusLevel) {
    const bool walking = settings.hasKey(kWalkStartKey) && !formerOrder.empty() && !levels.empty();
    const int next = walking ? NextOnWalk() : -1;
    settings.setInt(kLevelKey, nextCount(GetLevel()));
    const int level = GetLevel();
    if (walking && next >= 0) {
      settings.setInt(kLevelIndexKey, next);
    } else if (walking || level > static_cast<int>(levels.size())) {
      settings.setInt(kLevelIndexKey, GenerateRandomIndex());
    } else {
      settings.setInt(kLevelIndexKey, static_cast<int>((PlayedIndex() + 1) % levels.size()));
    }
    if (walking && next < 0) {
      settings.deleteKey(kFormerPlayedKey);
      settings.deleteKey(kWalkStartKey);
    }
    if (settings.getInt(kLevelOrderKey, 1) != levelOrder) settings.setInt(kLevelOrderKey, levelOrder);
  }
  settings.setInt(kSessionKey, nextCount(GetSession()));
  LevelUp(true);
}

// A stored number below 1 (a hand edit) is no level anyone plays: show the one that is.
int LevelManager::GetLevel() const {
  const int stored = engine().settings().getInt(kLevelKey, 1);
  return stored >= 1 ? stored : static_cast<int>(PlayedIndex()) + 1;
}

int LevelManager::GetNextLevel() const { return nextCount(GetLevel()); }

// Progress moves on from the level that was played, which for a stored index outside the
// list is not the stored number itself.
size_t LevelManager::PlayedIndex() const { return levels.empty() ? 0 : wrapIndex(GetLevelIndex(), levels.size()); }

void LevelManager::LevelUp(bool state) { engine().settings().setInt(kLevelUpKey, state ? 1 : 0); }

bool LevelManager::IsLevelUp() const { return engine().settings().getInt(kLevelUpKey, 0) == 1; }

bool LevelManager::CheckBonusLevel() {
  // A step below 1 would divide by zero, and bonus levels without bonus templates would
  // leave nothing to spawn: both play the regular level, which then counts as progress.
  isBonusLevel = hasBonusLevel && bonusLevelStep >= 1 && !bonusLevels.empty() && GetSession() % bonusLevelStep == 0;
  return isBonusLevel;
}

int LevelManager::FindLevelIndex() {
  if (isBonusLevel) return engine().random().range(0, static_cast<int>(bonusLevels.size()));
  return GetLevelIndex();
}

int LevelManager::GetLevelIndex() const { return engine().settings().getInt(kLevelIndexKey, 0); }

int LevelManager::GenerateRandomIndex() {
  const int count = static_cast<int>(levels.size());
  if (count <= 1) return 0;
  const int stored = static_cast<int>(PlayedIndex());
  // The tail must lie inside the list, and must hold an index other than the stored one or
  // the draw below would never end; when it holds none the whole list is the tail.
  int low = randomIndex < 0 ? 0 : (randomIndex > count - 1 ? count - 1 : randomIndex);
  if (low == count - 1 && stored == low) low = 0;
  fb::Random& random = engine().random();
  int pick = random.range(low, count);
  while (pick == stored) pick = random.range(low, count);
  return pick;
}

int LevelManager::GetSession() const { return engine().settings().getInt(kSessionKey, 1); }

void LevelManager::describe(fb::TypeBuilder<LevelManager>& type) {
  type.name("LevelManager")
      .field("levels", &LevelManager::levels)
      .field("bonusLevels", &LevelManager::bonusLevels)
      .field("randomIndex", &LevelManager::randomIndex)
      .field("hasBonusLevel", &LevelManager::hasBonusLevel)
      .field("bonusLevelStep", &LevelManager::bonusLevelStep)
      .field("levelOrder", &LevelManager::levelOrder)
      .field("formerOrder", &LevelManager::formerOrder);
}
