#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "platform/services/SettingsStore.h"
#include "progress/LevelManager.h"

namespace {

using gameflow_test::GameFixture;

// Level templates made in code, each with a distinct name and placed away from the origin,
// and one scene at a time with a LevelManager set up by the test.
class LevelRig {
 public:
  std::vector<fb::Prefab> makeTemplates(const std::string& prefix, int count) {
    std::vector<fb::Prefab> out;
    for (int i = 0; i < count; ++i) {
      fb::SceneObject& root = f.e().templates().createObject(prefix + std::to_string(i));
      root.setLocalPosition(fb::Vec3(4.0f, 1.0f, 9.0f));
      f.e().templates().createObject("Ground", &root);
      out.push_back(fb::Prefab{&root});
    }
    return out;
  }

  // A new scene whose LevelManager spawns when first active; returns the spawned level's
  // name, or "" when nothing was spawned.
  std::string playScene() {
    fb::Scene& scene = f.e().startEmptyScene("Game");
    fb::SceneObject& holder = scene.createObject("GameManager");
    manager = holder.addComponent<LevelManager>();
    manager->levels = levels;
    manager->bonusLevels = bonusLevels;
    manager->randomIndex = randomIndex;
    manager->hasBonusLevel = hasBonusLevel;
    manager->bonusLevelStep = bonusLevelStep;
    manager->levelOrder = levelOrder;
    manager->formerOrder = formerOrder;
    scene.bringToLife(holder);
    f.frames(1);
    spawned = nullptr;
    for (fb::SceneObject* root : scene.roots())
      if (root != &holder) spawned = root;
    return spawned ? spawned->name() : "";
  }

  int key(const char* name, int def) { return f.e().settings().getInt(name, def); }
  void setKey(const char* name, int value) { f.e().settings().setInt(name, value); }

  GameFixture f;
  std::vector<fb::Prefab> levels;
  std::vector<fb::Prefab> bonusLevels;
  int randomIndex = 0;
  bool hasBonusLevel = false;
  int bonusLevelStep = 3;
  int levelOrder = 1;
  std::vector<int> formerOrder;
  LevelManager* manager = nullptr;
  fb::SceneObject* spawned = nullptr;
};

TEST(LevelManagerTest, AFirstLaunchSpawnsTheFirstTemplateAtTheOrigin) {
  LevelRig rig;
  rig.levels = rig.makeTemplates("T", 3);
  EXPECT_EQ(rig.playScene(), "T0");
  EXPECT_EQ(rig.spawned->position(), fb::Vec3(0.0f));
  EXPECT_EQ(rig.spawned->rotation(), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(rig.spawned->parent(), nullptr);
  EXPECT_NE(rig.spawned->findChild("Ground"), nullptr);
  EXPECT_EQ(rig.manager->GetLevel(), 1);
  EXPECT_FALSE(rig.manager->IsBonusLevel());
}

// Five templates and a tail from 2: the list in order once, then random picks from 2 to 4,
// never the same twice in a row, while the level number keeps counting.
TEST(LevelManagerTest, PlaysTheListInOrderThenARandomTail) {
  LevelRig rig;
  rig.levels = rig.makeTemplates("T", 5);
  rig.randomIndex = 2;
  std::set<std::string> tailSeen;
  std::string previous;
  for (int completed = 0; completed < 60; ++completed) {
    const std::string level = rig.playScene();
    if (completed < 5) {
      EXPECT_EQ(level, "T" + std::to_string(completed));
    } else {
      EXPECT_TRUE(level == "T2" || level == "T3" || level == "T4") << level;
      EXPECT_NE(level, previous) << "level " << completed + 1;
      tailSeen.insert(level);
    }
    previous = level;
    rig.manager->SaveLevel();
    EXPECT_EQ(rig.key("Level", 0), completed + 2);
    EXPECT_EQ(rig.key("Session", 0), completed + 2);
    EXPECT_EQ(rig.key("LevelUp", 0), 1);
    if (completed == 4) {
      EXPECT_TRUE(rig.key("LevelIndex", -1) == 2 || rig.key("LevelIndex", -1) == 3);
    }
  }
  EXPECT_EQ(tailSeen.size(), 3u);
}

TEST(LevelManagerTest, BonusLevelsComeEveryStepSessionsAndLeaveTheRegularProgress) {
  struct Case {
    bool hasBonusLevel;
    std::set<int> bonusSessions;
  };
  const Case cases[] = {{true, {3, 6, 9}}, {false, {}}};
  for (const Case& c : cases) {
    LevelRig rig;
    rig.levels = rig.makeTemplates("T", 12);
    rig.bonusLevels = rig.makeTemplates("B", 2);
    rig.hasBonusLevel = c.hasBonusLevel;
    int regularPlayed = 0;
    for (int session = 1; session <= 9; ++session) {
      const int levelBefore = rig.key("Level", 1);
      const int indexBefore = rig.key("LevelIndex", 0);
      const std::string level = rig.playScene();
      const bool bonus = c.bonusSessions.count(session) > 0;
      EXPECT_EQ(rig.manager->IsBonusLevel(), bonus) << "session " << session;
      if (bonus) {
        EXPECT_TRUE(level == "B0" || level == "B1") << level;
        // A game over leaves the session as it was: the retry is a bonus level again.
        EXPECT_EQ(rig.playScene().substr(0, 1), "B");
      } else {
        EXPECT_EQ(level, "T" + std::to_string(regularPlayed++)) << "session " << session;
      }
      rig.manager->SaveLevel();
      EXPECT_EQ(rig.key("Session", 0), session + 1);
      EXPECT_EQ(rig.key("LevelUp", 0), 1);
      EXPECT_EQ(rig.key("Level", 0), bonus ? levelBefore : levelBefore + 1) << "session " << session;
      EXPECT_EQ(rig.key("LevelIndex", -1), bonus ? indexBefore : indexBefore + 1) << "session " << session;
    }
  }
}

TEST(LevelManagerTest, AnEmptyListSpawnsNothingWhateverTheBonusSettings) {
  LevelRig rig;
  rig.bonusLevels = rig.makeTemplates("B", 2);
  rig.hasBonusLevel = true;
  rig.setKey("Session", 3);
  EXPECT_EQ(rig.playScene(), "");
  EXPECT_FALSE(rig.manager->IsBonusLevel());
}

// Data outside the limits the levels are made for: the spawn stays inside its list, the
// same template comes on a retry, and a completed level still counts.
TEST(LevelManagerTest, DataOutsideTheLimitsStillSpawnsARegularLevel) {
  struct Case {
    const char* name;
    std::function<void(LevelRig&)> setup;
    const char* expected;
    const char* next;
  };
  const Case cases[] = {
      {"index past a list that shrank", [](LevelRig& r) { r.setKey("LevelIndex", 7); }, "T1", "T2"},
      {"negative index", [](LevelRig& r) { r.setKey("LevelIndex", -1); }, "T2", "T0"},
      {"index at the top of the range", [](LevelRig& r) { r.setKey("LevelIndex", std::numeric_limits<int>::max()); },
       "T1", "T2"},
      {"bonus on without bonus templates",
       [](LevelRig& r) {
         r.hasBonusLevel = true;
         r.setKey("Session", 3);
       },
       "T0", "T1"},
      {"bonus step of 0",
       [](LevelRig& r) {
         r.hasBonusLevel = true;
         r.bonusLevels = r.makeTemplates("B", 1);
         r.bonusLevelStep = 0;
       },
       "T0", "T1"},
  };
  for (const Case& c : cases) {
    LevelRig rig;
    rig.levels = rig.makeTemplates("T", 3);
    c.setup(rig);
    EXPECT_EQ(rig.playScene(), c.expected) << c.name;
    EXPECT_EQ(rig.playScene(), c.expected) << c.name << " (retry)";
    EXPECT_FALSE(rig.manager->IsBonusLevel()) << c.name;
    rig.manager->SaveLevel();
    EXPECT_EQ(rig.key("Level", 0), 2) << c.name;
    EXPECT_EQ(rig.key("LevelUp", 0), 1) << c.name;
    EXPECT_EQ(rig.playScene(), c.next) << c.name << " (next)";
  }
}

// Past the end of the list the pick must lie inside it and differ from the stored index,
// also when the tail the data gives leaves no such index.
TEST(LevelManagerTest, TheRandomPickEndsInsideTheListWhateverTheTail) {
  struct Case {
    const char* name;
    int count;
    int randomIndex;
    int stored;
  };
  const Case cases[] = {
      {"tail of the stored index alone", 4, 3, 3},
      {"tail past the end", 4, 10, 3},
      {"negative tail", 4, -5, 1},
      {"two templates, tail at the last", 2, 1, 1},
      {"stored index past the list", 4, 1, 7},
      {"stored index at the top of the range", 4, 1, std::numeric_limits<int>::max()},
      {"negative stored index", 4, 1, -1},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 20; ++round) {
      LevelRig rig;
      rig.levels = rig.makeTemplates("T", c.count);
      rig.randomIndex = c.randomIndex;
      rig.setKey("Level", c.count + round);
      rig.setKey("LevelIndex", c.stored);
      const std::string played = rig.playScene();
      rig.manager->SaveLevel();
      const int pick = rig.key("LevelIndex", -1);
      EXPECT_GE(pick, 0) << c.name;
      EXPECT_LT(pick, c.count) << c.name;
      EXPECT_NE(std::to_string(pick), played.substr(1)) << c.name;
    }
  }
  LevelRig single;
  single.levels = single.makeTemplates("T", 1);
  single.playScene();
  single.manager->SaveLevel();
  EXPECT_EQ(single.key("LevelIndex", -1), 0);
  EXPECT_EQ(single.playScene(), "T0");
}

}  // namespace

// The game's own list: fifteen levels, the former five at 0, 2, 4, 8 and 9, a tail from 6.
// A save of the former list used to replay the first levels once its index ran past the
// end; it goes on through every level it has not met, once each, then into the tail.
TEST(LevelManagerTest, AnUpgradedSaveMeetsEveryLevelItHasNotPlayedThenTheTail) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> stored;
    std::set<int> playedBefore;
  };
  const std::vector<Case> cases = {
      {"a save of the former list, level 4 due", {{"Level", 4}, {"LevelIndex", 3}}, {0, 2, 4}},
      {"a save an earlier build upgraded, now at the end of the list",
       {{"Level", 10}, {"LevelIndex", 14}, {"LevelOrder", 2}},
       {0, 2, 4, 8, 9, 10, 11, 12, 13}},
      // The level it was due (T8) comes first, as it did before the upgrade.
      {"a save past the end of the former list", {{"Level", 7}, {"LevelIndex", 3}}, {0, 2, 4, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelRig rig;
    rig.levels = rig.makeTemplates("T", 15);
    rig.randomIndex = 6;
    rig.levelOrder = 2;
    rig.formerOrder = {0, 2, 4, 8, 9};
    for (const auto& [key, value] : c.stored) rig.setKey(key, value);
    std::set<int> met = c.playedBefore;
    const int unmet = 15 - static_cast<int>(c.playedBefore.size());
    const int firstLevel = rig.key("Level", 1);
    for (int completed = 0; completed <= unmet + 5; ++completed) {
      const int index = std::stoi(rig.playScene().substr(1));
      const int level = rig.manager->GetLevel();
      EXPECT_EQ(level, firstLevel + completed);
      if (completed < unmet) {
        EXPECT_TRUE(met.insert(index).second) << "level " << level << " plays T" << index << " again";
      } else {
        EXPECT_GE(index, 6) << "level " << level << " is not from the tail";
      }
      rig.manager->SaveLevel();
    }
    EXPECT_EQ(met.size(), 15u);
  }
}

// A stored level number below 1 (edited by hand) showed as it was; the player sees the
// level the game plays, and completing it counts on from there.
TEST(LevelManagerTest, ALevelNumberBelowOneShowsTheLevelPlayed) {
  for (const int stored : {0, -7}) {
    LevelRig rig;
    rig.levels = rig.makeTemplates("T", 5);
    rig.setKey("Level", stored);
    rig.setKey("LevelIndex", 2);
    EXPECT_EQ(rig.playScene(), "T2");
    EXPECT_EQ(rig.manager->GetLevel(), 3);
    EXPECT_EQ(rig.manager->GetNextLevel(), 4);
    rig.manager->SaveLevel();
    EXPECT_EQ(rig.key("Level", 0), 4);
    EXPECT_EQ(rig.key("LevelIndex", 0), 3);
  }
}
