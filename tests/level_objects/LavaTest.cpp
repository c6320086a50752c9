#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LavaIceFinishFixture.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Lava_Sup.h"
#include "level_objects/Lazer_Script.h"
#include "platform/graphics/MeshRenderer.h"

namespace {

using lif_test::Fixture;

Lava_Cube& cubeOf(fb::SceneObject& group) { return *group.findChild("Block")->getComponent<Lava_Cube>(); }

TEST(LavaTest, FixtureLoads) {
  Fixture f;
  ASSERT_TRUE(f.started) << f.e().fatalError();
}

// The drain arithmetic, one physics step per call: the hold stops one step past 0.1
// because the level is compared in double and stepped in float.
TEST(LavaTest, HoldingTheBeamDrainsPerStepAndStopsJustBelowTheSolidStage) {
  struct Case {
    float start;
    int steps;  // stays until the level stops moving
    float low, high;
  };
  const Case cases[] = {
      {1.0f, 46, 0.0799f, 0.0801f},  // about 0.08
      {0.5f, 20, 0.0999f, 0.1f},    {0.11f, 1, 0.0899f, 0.0901f},
      {0.1f, 1, 0.0799f, 0.0801f},  // 0.1 in float lies just above 0.1 in double
      {0.09f, 0, 0.09f, 0.09f},     {-0.3f, 0, -0.3f, -0.3f},
  };
  for (const Case& c : cases) {
    Fixture f;
    fb::SceneObject& block = f.tagged<Lava_Cube>("Block", "Lava_Saad");
    fb::SceneObject& beam = f.tagged<Lazer_Script>("Beam", "Lazar", fb::Vec3(0.0f, 60.0f, 0.0f));
    auto& lava = *block.getComponent<Lava_Cube>();
    auto& script = *beam.getComponent<Lazer_Script>();
    lava.fillAmount = c.start;
    auto& collider = *block.getComponent<fb::BoxCollider>();
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
      const float before = lava.fillAmount;
      script.onTriggerStay(collider);
      if (lava.fillAmount == before) break;
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << "start " << c.start;
    EXPECT_GE(lava.fillAmount, c.low) << "start " << c.start;
    EXPECT_LE(lava.fillAmount, c.high) << "start " << c.start;
    if (c.start > 0.0f) {
      EXPECT_GT(lava.fillAmount, 0.0f) << "holding never takes a block below zero";
    }
  }
}

TEST(LavaTest, OnlyEntriesTakeTheLevelBelowZeroAndSpendTheBlock) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  fb::SceneObject& beam = f.tagged<Lazer_Script>("Beam", "Lazar");
  Lava_Cube& lava = cubeOf(group);
  auto& script = *beam.getComponent<Lazer_Script>();
  auto& collider = *group.findChild("Block")->getComponent<fb::BoxCollider>();
  lava.fillAmount = 0.03f;
  script.onTriggerBegin(collider);
  EXPECT_NEAR(lava.fillAmount, 0.01f, 1e-6);
  script.onTriggerBegin(collider);
  EXPECT_LT(lava.fillAmount, 0.0f);
  f.frames(1);
  EXPECT_EQ(lava.fillAmount, 0.0f) << "the first frame below zero pins the level at zero";
  // Spent: later entries go below zero again and nothing pins them any more.
  script.onTriggerBegin(collider);
  f.frames(2);
  EXPECT_NEAR(lava.fillAmount, -Lazer_Script::kDrain, 1e-6);
}

TEST(LavaTest, TheHoldPulseComesOncePerBeamAndOnlyAboveTwoTenths) {
  struct Case {
    float first;   // the first block this beam holds
    float second;  // a second block it holds later
    int pulses;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 1},   // one pulse in the beam's life
      {0.19f, 1.0f, 1},  // a cold first block gives none, the next warm one does
      {0.2f, 0.19f, 1},  // 0.2 in float lies just above 0.2 in double
      {0.19f, 0.15f, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    fb::SceneObject& a = f.tagged<Lava_Cube>("BlockA", "Lava_Saad");
    fb::SceneObject& b = f.tagged<Lava_Cube>("BlockB", "Lava_Saad", fb::Vec3(0.0f, 70.0f, 0.0f));
    fb::SceneObject& beam = f.tagged<Lazer_Script>("Beam", "Lazar", fb::Vec3(0.0f, 90.0f, 0.0f));
    a.getComponent<Lava_Cube>()->fillAmount = c.first;
    b.getComponent<Lava_Cube>()->fillAmount = c.second;
    auto& script = *beam.getComponent<Lazer_Script>();
    for (int i = 0; i < 5; ++i) script.onTriggerStay(*a.getComponent<fb::BoxCollider>());
    for (int i = 0; i < 5; ++i) script.onTriggerStay(*b.getComponent<fb::BoxCollider>());
    f.frames(1);
    EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), c.pulses) << c.first << " then " << c.second;
    EXPECT_EQ(f.log.count("Light Holdooh"), c.pulses) << c.first << " then " << c.second;
  }
}

TEST(LavaTest, TheBeamIgnoresWhatIsNotLava) {
  Fixture f;
  fb::SceneObject& block = f.tagged<Lava_Cube>("Block", "Untagged");
  fb::SceneObject& beam = f.tagged<Lazer_Script>("Beam", "Lazar", fb::Vec3(0.0f, 60.0f, 0.0f));
  block.getComponent<Lava_Cube>()->fillAmount = 1.0f;
  auto& script = *beam.getComponent<Lazer_Script>();
  script.onTriggerBegin(*block.getComponent<fb::BoxCollider>());
  script.onTriggerStay(*block.getComponent<fb::BoxCollider>());
  EXPECT_EQ(block.getComponent<Lava_Cube>()->fillAmount, 1.0f);
  EXPECT_TRUE(f.haptics.empty());
}

// A real beam: a trigger on a kinematic body over a lava block, reported by the physics.
TEST(LavaTest, ARealBeamFreezesTheBlockToSolidAndStops) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  fb::SceneObject& beam = f.scene().createObject("Beam");
  beam.setTag("Lazar");
  beam.setPosition(fb::Vec3(0.0f, 0.5f, 10.0f));
  beam.addComponent<fb::Rigidbody>()->isKinematic = true;
  auto* shape = beam.addComponent<fb::BoxCollider>();
  shape->isTrigger = true;
  shape->size = fb::Vec3(0.5f, 0.5f, 0.5f);
  beam.addComponent<Lazer_Script>();
  f.scene().bringToLife(beam);
  Lava_Cube& lava = cubeOf(group);

  f.runUntil(2.0);  // 100 physics steps, far more than the hold needs
  EXPECT_GT(lava.fillAmount, 0.079f);
  EXPECT_LE(lava.fillAmount, 0.1f);
  EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 1);
  EXPECT_EQ(f.log.count("Light Holdooh"), 1);
  EXPECT_TRUE(f.object("Frost4")->activeSelf()) << "holding reaches the solid stage";
}

struct StageView {
  bool frost[4];
  bool number[4];  // still shown
  bool sparks;
  size_t puffs;
};

StageView look(Fixture& f) {
  StageView v{};
  for (int i = 0; i < 4; ++i) {
    v.frost[i] = f.object("Frost" + std::to_string(i + 1))->activeSelf();
    v.number[i] = f.object("Number" + std::to_string(i + 1))->activeSelf();
  }
  v.sparks = f.object("Sparks")->activeSelf();
  v.puffs = f.countNamed("Puff");
  return v;
}

TEST(LavaTest, EachStageFiresOnceWhenTheLevelFallsBelowItsThreshold) {
  struct Step {
    float level;
    StageView expect;
  };
  // Strict thresholds: a level exactly on one is still above it.
  constexpr float kJustBelow = 0.01f;
  const Step steps[] = {
      {0.9f, {{false, false, false, false}, {true, true, true, true}, true, 0}},
      {Lava_Cube::kChilledBelow, {{false, false, false, false}, {true, true, true, true}, true, 0}},
      {Lava_Cube::kChilledBelow - kJustBelow, {{true, false, false, false}, {false, true, true, true}, false, 1}},
      {Lava_Cube::kColdBelow, {{true, false, false, false}, {false, true, true, true}, false, 1}},
      {Lava_Cube::kColdBelow - kJustBelow, {{true, true, false, false}, {false, false, true, true}, false, 2}},
      {Lava_Cube::kHaltedBelow - kJustBelow, {{true, true, true, false}, {false, false, false, true}, false, 3}},
      {Lava_Cube::kSolidBelow, {{true, true, true, false}, {false, false, false, true}, false, 3}},
      {Lava_Cube::kSolidBelow - kJustBelow, {{true, true, true, true}, {false, false, false, false}, false, 4}},
      {0.01f, {{true, true, true, true}, {false, false, false, false}, false, 4}},
  };
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  Lava_Cube& lava = cubeOf(group);
  for (const Step& s : steps) {
    lava.fillAmount = s.level;
    f.frames(2);
    const StageView v = look(f);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(v.frost[i], s.expect.frost[i]) << "level " << s.level << " overlay " << i + 1;
      EXPECT_EQ(v.number[i], s.expect.number[i]) << "level " << s.level << " number " << i + 1;
    }
    EXPECT_EQ(v.sparks, s.expect.sparks) << "level " << s.level;
    EXPECT_EQ(v.puffs, s.expect.puffs) << "level " << s.level;
  }
}

TEST(LavaTest, AFallFromWarmToSolidInOneFrameFiresTheSolidStageFirst) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  f.frames(1);
  cubeOf(group).fillAmount = 0.05f;
  f.frames(1);
  std::vector<float> puffX;
  for (const auto& o : f.scene().objects())
    if (!o->isDestroyed() && o->name() == "Puff") puffX.push_back(o->position().x);
  // Each effect lands on its overlay, and the overlays sit at x = 1, 2, 3, 4.
  EXPECT_EQ(puffX, (std::vector<float>{4.0f, 1.0f, 2.0f, 3.0f}));
  const StageView v = look(f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(v.frost[i]);
    EXPECT_FALSE(v.number[i]);
  }
}

TEST(LavaTest, TheLavaFlowsAtATenthOfATextureLengthEveryHalfSecond) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  auto* renderer = group.findChild("Block")->getComponent<fb::MeshRenderer>();
  f.runUntil(1.5);
  cubeOf(group).fillAmount = 0.0f;  // freezing does not stop the flow
  f.runUntil(3.0);
  const float t = static_cast<float>(f.e().time().time());
  EXPECT_EQ(cubeOf(group).renderer.get(), renderer);
  EXPECT_FLOAT_EQ(renderer->material.getTextureOffset("_MainTex").x, 0.0f);
  EXPECT_FLOAT_EQ(renderer->material.getTextureOffset("_MainTex").y, -Lava_Cube::kFlowSpeed * t);
}

// The character starts inside the pick-up zone and is carried, without gravity and with
// its run halted, straight to the target; it is let go within 0.1 of it, not on it.
TEST(LavaTest, TheCarryEndsWithinATenthOfItsTargetAndGivesGravityBack) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  Lava_Cube& lava = cubeOf(group);
  const fb::Vec3 target = f.object("Target")->position();
  const fb::Vec3 start = f.character().position();
  f.frames(2);
  ASSERT_TRUE(lava.moving);
  EXPECT_EQ(lava.player.get(), &f.player());
  EXPECT_TRUE(f.player().mos);
  EXPECT_FALSE(f.body().useGravity);

  // Straight line: every point seen lies on the segment from the start to the target.
  const fb::Vec3 dir = fb::normalized(target - start);
  int carried = 2;
  while (lava.moving && carried < 600) {
    f.frames(1);
    ++carried;
    const fb::Vec3 off = f.character().position() - start;
    EXPECT_LT(fb::magnitude(off - dir * fb::dot(off, dir)), 1e-3f);
  }
  ASSERT_FALSE(lava.moving);
  const float left = fb::distance(f.character().position(), target);
  EXPECT_LT(left, 0.1f);
  EXPECT_GT(left, 0.0f) << "let go before landing on the target";
  EXPECT_FALSE(f.player().mos);
  EXPECT_TRUE(f.body().useGravity);
  // At 3 units per second.
  const float seconds = carried * static_cast<float>(lif_test::kFrame);
  EXPECT_NEAR(seconds, fb::distance(start, target) / 3.0f, 0.1f);
}

TEST(LavaTest, EnteringThePickUpAgainRestartsTheSameCarry) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_lava.json");
  Lava_Cube& lava = cubeOf(group);
  auto& sup = *f.object("PickUp")->getComponent<Lava_Sup>();
  f.frames(2);
  ASSERT_TRUE(lava.moving);
  sup.onTriggerBegin(*f.character().getComponent<fb::CapsuleCollider>());
  EXPECT_TRUE(lava.moving);
  EXPECT_EQ(lava.player.get(), &f.player());
  // Something that is not the character is never picked up.
  lava.moving = false;
  fb::SceneObject& rock = f.tagged("Rock", "Rock");
  sup.onTriggerBegin(*rock.getComponent<fb::BoxCollider>());
  EXPECT_FALSE(lava.moving);
}

// The game's own lava block: its pick-up zone spans the track, and the carry takes the
// character over the pool, off the deadly spills, onto the track beyond.
TEST(LavaTest, TheGamesLavaBlockCarriesTheCharacterOverItsPool) {
  Fixture f(lif_test::Templates::Game);
  ASSERT_TRUE(f.started);
  fb::SceneObject& block = *f.spawn("templates/lava_block.json", fb::Vec3(0.0f, 0.0f, 0.6f));
  ASSERT_TRUE(f.e().fatalError().empty()) << f.e().fatalError();
  Lava_Cube& lava = *block.findChild("Lava")->getComponent<Lava_Cube>();
  const fb::Vec3 target = block.findChild("LavaTarget")->position();
  f.frames(3);
  ASSERT_TRUE(lava.moving);
  while (lava.moving && f.e().time().time() < 5.0) f.frames(1);
  EXPECT_FALSE(lava.moving);
  EXPECT_LT(fb::distance(f.character().position(), target), 0.1f);
  f.runUntil(f.e().time().time() + 1.0);
  EXPECT_FALSE(f.player().die);
  EXPECT_NEAR(f.character().position().y, 0.0f, 0.05f) << "landed on the track beyond the pool";
  EXPECT_GT(f.character().position().z, block.findChild("RimFar")->position().z);
  EXPECT_TRUE(f.log.errors().empty()) << f.log.errors().front();
}

// The character's own laser, carried by its body, reaches the pool through the air above it.
TEST(LavaTest, TheCharactersLaserFreezesTheGamesLavaBlock) {
  Fixture f(lif_test::Templates::Game);
  ASSERT_TRUE(f.started);
  fb::SceneObject& block = *f.spawn("templates/lava_block.json", fb::Vec3(0.0f, 0.0f, 3.0f));
  fb::SceneObject& laser = *f.spawn("templates/laser.json", f.character().position() + fb::Vec3(0.0f, 1.0f, 0.0f));
  laser.setParent(&f.character(), true);
  Lava_Cube& lava = *block.findChild("Lava")->getComponent<Lava_Cube>();
  f.runUntil(2.0);
  EXPECT_GT(lava.fillAmount, 0.079f);
  EXPECT_LE(lava.fillAmount, 0.1f);
  EXPECT_TRUE(block.findChild("FrostSolid")->activeSelf());
  EXPECT_EQ(f.log.count("Light Holdooh"), 1);
  EXPECT_FALSE(lava.moving) << "the beam is not the character";
  EXPECT_TRUE(f.log.errors().empty()) << f.log.errors().front();
}

}  // namespace
