// The way into the chest room: the gate at the end of a bonus level saves the progress once
// and brings up the room; the room's end leads to the next regular level on the in-play panel.
#include <gtest/gtest.h>

#include "ChestRoomFixture.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "rewards/ChestGate.h"

namespace {

using rewards_test::ChestRoomFixture;

constexpr double kSlack = 1.0 / 60.0 + 1e-6;

// A runner stand-in: a tagged collider is all the gate looks at.
fb::Collider& runner(ChestRoomFixture& f) {
  fb::SceneObject& o = f.scene().createObject("Runner");
  o.setTag("Player");
  fb::Collider* c = o.addComponent<fb::BoxCollider>();
  f.scene().bringToLife(o);
  return *c;
}

TEST(ChestGate, CrossingItSavesTheBonusLevelOnceAndOpensTheRoom) {
  ChestRoomFixture f("ChestRoom", 3, {{"Session", 3}, {"Level", 4}, {"LevelIndex", 0}});
  ASSERT_TRUE(f.loaded) << f.e().fatalError();
  ASSERT_TRUE(f.game().levelManager->IsBonusLevel());
  ChestGate* gate = f.scene().findComponent<ChestGate>();
  ASSERT_NE(gate, nullptr);
  f.frames(1);
  EXPECT_EQ(f.game().target.get(), &gate->object()) << "the progress bar measures to the gate";
  fb::Collider& body = runner(f);

  // Anything but the runner passes through.
  fb::SceneObject& stone = f.scene().createObject("Stone");
  fb::Collider* other = stone.addComponent<fb::BoxCollider>();
  f.scene().bringToLife(stone);
  gate->onTriggerBegin(*other);
  EXPECT_FALSE(gate->IsOpened());

  const double crossed = f.now();
  gate->onTriggerBegin(body);
  EXPECT_TRUE(f.game().CheckState(GameState::Completed));
  EXPECT_EQ(f.setting("Session"), 4);
  EXPECT_EQ(f.setting("LevelUp"), 1);
  EXPECT_EQ(f.setting("Level"), 4) << "a bonus level leaves the level number alone";
  EXPECT_EQ(f.setting("LevelIndex"), 0);
  EXPECT_TRUE(f.shown("GateEffect"));

  // A second crossing (or a bounce on the trigger) saves nothing more.
  gate->onTriggerBegin(body);
  gate->OpenChestRoom();
  EXPECT_EQ(f.setting("Session"), 4);

  f.runUntil(crossed + 2.0 - kSlack);
  EXPECT_FALSE(f.shown("ChestPanel"));
  f.runUntil(crossed + 2.0 + kSlack);
  EXPECT_TRUE(f.shown("ChestPanel"));
  EXPECT_EQ(f.room().positions.size(), 3u);
}

TEST(ChestGate, TheRoomLeadsToTheNextRegularLevelWithoutTheTitleScreen) {
  ChestRoomFixture f("WideChestRoom", 3, {{"Session", 6}});
  ASSERT_TRUE(f.game().levelManager->IsBonusLevel());
  ChestGate* gate = f.scene().findComponent<ChestGate>();
  gate->onTriggerBegin(runner(f));
  f.runUntil(f.now() + 2.1);
  ASSERT_TRUE(f.shown("ChestPanel"));
  for (int i = 0; i < 3; ++i) {
    f.room().ChooseChest(i);
    f.runUntil(f.now() + 0.6);
  }
  f.runUntil(f.now() + 0.5);
  f.room().NoThanks();
  f.frames(2);

  // A new scene: straight onto the in-play panel, a regular level, no room.
  EXPECT_EQ(f.setting("Key"), 0);
  EXPECT_EQ(f.setting("LevelUp"), 0);
  EXPECT_EQ(f.setting("Session"), 7);
  EXPECT_FALSE(f.game().levelManager->IsBonusLevel());
  EXPECT_NE(f.object("RegularLevel"), nullptr);
  EXPECT_EQ(f.scene().findComponent<ChestGate>(true), nullptr);
  EXPECT_FALSE(f.shown("HomePanel"));
  EXPECT_TRUE(f.shown("HUDPanel"));
  f.runUntil(f.now() + 5.0);
  EXPECT_FALSE(f.shown("ChestPanel"));
}

TEST(ChestGate, WithoutAChestRoomTheGameStillGoesOn) {
  ChestRoomFixture f("ChestRoom", 3, {{"Session", 3}});
  f.game().panelManager->chestPanel = nullptr;
  ChestGate* gate = f.scene().findComponent<ChestGate>();
  // A handle, not an address: the new manager may well be made where the old one was.
  const fb::Ref<GameManager> before = GameManager::Instance();
  const double crossed = f.now();
  gate->onTriggerBegin(runner(f));
  EXPECT_EQ(f.setting("Session"), 4);
  f.runUntil(crossed + 2.0 + 2 * kSlack);
  EXPECT_TRUE(!before && GameManager::Instance() != nullptr) << "the scene replays on its own";
  EXPECT_FALSE(f.game().levelManager->IsBonusLevel());
}

}  // namespace
