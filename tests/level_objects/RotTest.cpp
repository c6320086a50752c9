/*
 * Exercises two families of turning bars that a beam slows and freezes and that shatter or kill on
 * touching the runner. Beam contact lowers a freeze level through onTriggerStay, the next frame
 * turns that level into speed, frozen look and the hub's rotate flag, and onTriggerBegin with the
 * runner then shatters a frozen piece or kills at a warm one. The arms of a ZBar share the level
 * kept on their hub, while each arm of a YBar keeps its own yet can stop the common hub. A test
 * that sets a level therefore runs a frame afterwards before it checks speed, look or contact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HazardFixture.h"
#include "level_objects/BarFrostMarks.h"
#include "level_objects/Rot.h"
#include "level_objects/Rot_01.h"
#include "level_objects/Rot_02.h"
#include "level_objects/Rot_03.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/services/SettingsStore.h"

namespace {

using hazard_test::angleOf;
using hazard_test::HazardFixture;

// The z-axis bar from the shipped template: the driver and its two partner pieces.
struct ZBar {
  explicit ZBar(HazardFixture& f, fb::Vec3 at = fb::Vec3(0, 0, 15)) {
    frame = f.spawn("templates/rot_z.json", at);
    // The lookups are dereferenced unchecked, so renaming a child in the template crashes the test
    // here instead of failing an expectation.
    hub = HazardFixture::inside(*frame, "Hub")->getComponent<Rot>();
    a = HazardFixture::inside(*frame, "ArmA")->getComponent<Rot_01>();
    b = HazardFixture::inside(*frame, "ArmB")->getComponent<Rot_01>();
  }
  fb::SceneObject* part(const std::string& name) const { return HazardFixture::inside(*frame, name); }

  // Plain pointers to objects that live in the fixture's scene. The helper owns nothing, so they
  // can be used as long as the scene keeps the bar.
  fb::SceneObject* frame = nullptr;
  Rot* hub = nullptr;
  Rot_01* a = nullptr;
  Rot_01* b = nullptr;
};

// The y-axis counterpart, whose two arms are Rot_03 pieces with a freeze level each, so a test has
// to say which arm it cools.
struct YBar {
  explicit YBar(HazardFixture& f, fb::Vec3 at = fb::Vec3(0, 0, 15)) {
    frame = f.spawn("templates/rot_y.json", at);
    hub = HazardFixture::inside(*frame, "Hub")->getComponent<Rot_02>();
    inner = HazardFixture::inside(*frame, "ArmInner")->getComponent<Rot_03>();
    outer = HazardFixture::inside(*frame, "ArmOuter")->getComponent<Rot_03>();
  }
  fb::SceneObject* part(const std::string& name) const { return HazardFixture::inside(*frame, name); }

  fb::SceneObject* frame = nullptr;
  Rot_02* hub = nullptr;
  Rot_03* inner = nullptr;
  Rot_03* outer = nullptr;
};

// Degrees the object turned in the next frame.
float turnInNextFrame(HazardFixture& f, fb::SceneObject& o, double dt = hazard_test::kFrame) {
  // Multiplying by the inverse of the earlier rotation leaves just this frame's turn, so whatever
  // the bar had turned before does not count.
  const fb::Quat before = o.localRotation();
  f.frames(1, dt);
  return angleOf(fb::inverse(before) * o.localRotation());
}

// Compares colour alone, so a piece that already had the frozen colour while warm would pass as
// frozen. The piece must have a MeshRenderer, as the result is dereferenced unchecked.
bool wearsFrozenLook(const fb::SceneObject& piece, const fb::Material& look) {
  return piece.getComponent<fb::MeshRenderer>()->material.color == look.color;
}

TEST(RotTemplateTest, BothBarsComeWired) {
  HazardFixture f;
  ZBar z(f);
  EXPECT_TRUE(z.hub->rotate);
  EXPECT_EQ(z.a->rot.get(), z.hub);
  EXPECT_EQ(z.a->nog.get(), z.b);
  EXPECT_EQ(z.b->nog.get(), z.a);
  for (Rot_01* p : {z.a, z.b}) EXPECT_TRUE(p->end_part && p->gg_01 && p->gg_02 && p->gg_03 && p->but_01 && p->but_02);
  // Placed 15 units further along z than the first bar, so that both can stand in one scene.
  YBar y(f, fb::Vec3(0, 0, 30));
  EXPECT_TRUE(y.hub->rotate);
  for (Rot_03* p : {y.inner, y.outer}) {
    EXPECT_EQ(p->rot.get(), y.hub);
    EXPECT_FLOAT_EQ(p->ami, 1.0f);
    EXPECT_TRUE(p->end_part && p->gg && p->gg_01 && p->gg_02 && p->gg_03 && p->mos);
  }
  EXPECT_TRUE(f.engine->fatalError().empty()) << f.engine->fatalError();
}

TEST(RotBandTest, TheBarSlowsDownBandByBandAsTheBeamDrainsIt) {
  struct Case {
    int steps;
    float degrees;  // turned in a frame after those steps of beam contact
  };
  // Each step takes 0.04 off a level that starts at 1. Four steps leave 0.84 and full speed, 5
  // leave about 0.80 and give 3 degrees, 10 leave about 0.60 and give 2, 18 leave 0.28 and give 1,
  // and 20 leave about 0.20, where the bar freezes. The counts sit on both sides of each change.
  const Case cases[] = {{0, 4}, {4, 4}, {5, 3}, {9, 3}, {10, 2}, {17, 2}, {18, 1}, {19, 1}, {20, 0}, {30, 0}};
  for (const Case& c : cases) {
    HazardFixture f;
    ZBar bar(f);
    bar.hub->speed_rotate = 4;
    bar.hub->speed_rotate_01 = 3;
    bar.hub->speed_rotate_02 = 2;
    bar.hub->speed_rotate_03 = 1;
    // Set before the first frame on purpose, to show that the hub overwrites it with 1. For the
    // same reason the other tests run a frame before they write a hub level.
    bar.hub->ami = 0.5f;
    f.frames(1);
    EXPECT_FLOAT_EQ(bar.hub->ami, 1.0f) << "the driver starts every bar at 1";
    for (int i = 0; i < c.steps; ++i) bar.a->onTriggerStay(*f.beam);
    // The contacts above ran without a frame between them. This one lets the bar react to the
    // final level, so that the next frame measures a settled speed.
    f.frames(1);
    EXPECT_NEAR(turnInNextFrame(f, bar.hub->object()), c.degrees, 0.01f) << c.steps << " steps";
    EXPECT_EQ(bar.hub->rotate, c.steps < 20) << c.steps << " steps";
  }
}

TEST(RotBandTest, TheDrainEndsJustBelowATenth) {
  HazardFixture f;
  ZBar bar(f);
  f.frames(1);
  int changed = 0;
  for (int i = 0; i < 40; ++i) {
    const float before = bar.hub->ami;
    // Both pieces drain the one level: with the beam across both it falls twice as fast.
    (i % 2 ? bar.a : bar.b)->onTriggerStay(*f.beam);
    changed += bar.hub->ami != before ? 1 : 0;
  }
  // From 1, 22 drains of 0.04 leave 0.12, still above the floor, and the 23rd leaves 0.08. The
  // remaining 17 contacts change nothing, because the floor is checked before the drain and not
  // applied as a clamp.
  EXPECT_EQ(changed, 23);
  EXPECT_NEAR(bar.hub->ami, 0.08f, 1e-5f);
  bar.a->onTriggerStay(*f.runnerCollider);
  EXPECT_NEAR(bar.hub->ami, 0.08f, 1e-5f) << "only the beam drains";

  // The floor is compared in double precision: a level of exactly 0.1f lies above it.
  bar.hub->ami = 0.1f;
  bar.a->onTriggerStay(*f.beam);
  EXPECT_NEAR(bar.hub->ami, 0.06f, 1e-6f);
  bar.a->onTriggerStay(*f.beam);
  EXPECT_NEAR(bar.hub->ami, 0.06f, 1e-6f);
  // A Rot_03 drains its own level but follows the same floor rule: 0.1f allows one more step, to
  // 0.06, and then no other.
  YBar y(f, fb::Vec3(0, 0, 40));
  y.inner->ami = 0.1f;
  y.inner->onTriggerStay(*f.beam);
  y.inner->onTriggerStay(*f.beam);
  EXPECT_NEAR(y.inner->ami, 0.06f, 1e-6f);
}

TEST(RotBandTest, ExactlyOnTheFirstEdgeTheBarHoldsForAFrame) {
  HazardFixture f;
  ZBar bar(f);
  f.frames(1);
  bar.hub->ami = Rot::kSlowBelow;
  // A level equal to the edge falls into no speed band, so nothing turns the bar in that frame.
  // Only 0.01 more brings back full speed, as the next check shows.
  EXPECT_FLOAT_EQ(turnInNextFrame(f, bar.hub->object()), 0.0f);
  bar.hub->ami = Rot::kSlowBelow + 0.01f;
  EXPECT_NEAR(turnInNextFrame(f, bar.hub->object()), bar.hub->speed_rotate, 0.01f);
}

TEST(RotBandTest, BarsTurnAFixedAmountPerFrameWhateverTheFrameRate) {
  struct Case {
    const char* bar;
    double dt;
    int frames;
    float degrees;
  };
  // The degrees are frames times speed: 60 frames at 2 make 120, and 30 make 60 although the same
  // second has passed. At 1.5 the y bar makes 90 and 45. Scaling the speed by the frame time would
  // break these rows.
  const Case cases[] = {
      {"z", 1.0 / 60, 60, 120}, {"z", 1.0 / 30, 30, 60}, {"y", 1.0 / 60, 60, 90}, {"y", 1.0 / 30, 30, 45}};
  for (const Case& c : cases) {
    HazardFixture f;
    fb::SceneObject* turning = nullptr;
    fb::Vec3 axis;
    if (std::string(c.bar) == "z") {
      ZBar bar(f);
      bar.hub->speed_rotate = 2;
      // The bar helper ends with this branch, but the object belongs to the scene and can still be
      // read below.
      turning = &bar.hub->object();
      axis = fb::Vec3(0, 0, 1);
    } else {
      YBar bar(f);
      bar.hub->speed_rotate = 1.5f;
      turning = &bar.hub->object();
      axis = fb::Vec3(0, 1, 0);
    }
    f.frames(c.frames, c.dt);
    const fb::Quat q = turning->localRotation();
    EXPECT_NEAR(angleOf(q), c.degrees, 0.05f) << c.bar << " at " << 1 / c.dt << " fps";
    // About its own axis and in the positive sense.
    EXPECT_GT(glm::dot(fb::Vec3(q.x, q.y, q.z), axis), 0.0f) << c.bar;
  }
}

TEST(RotFreezeTest, EveryPieceOfARotBarFreezesInTheSameFrame) {
  HazardFixture f;
  ZBar bar(f);
  f.frames(1);
  bar.hub->ami = static_cast<float>(Rot_01::kFreezesBelow);
  f.frames(2);
  EXPECT_TRUE(bar.hub->rotate) << "the freeze level itself is not below it";
  bar.hub->ami = static_cast<float>(Rot_01::kFreezesBelow) - 0.01f;
  // Both arms read the one level on the hub, so a single frame is enough for both to change their
  // look and for the hub to stop.
  f.frames(1);
  EXPECT_FALSE(bar.hub->rotate);
  EXPECT_TRUE(wearsFrozenLook(bar.a->object(), bar.a->mat));
  EXPECT_TRUE(wearsFrozenLook(bar.b->object(), bar.b->mat));
  EXPECT_FLOAT_EQ(turnInNextFrame(f, bar.hub->object()), 0.0f);
}

TEST(RotFreezeTest, OneFrozenRot03StopsItsBarWhileTheOtherPieceStaysWarm) {
  HazardFixture f;
  YBar bar(f);
  f.frames(1);
  bar.inner->ami = 0.15f;
  f.frames(1);
  // The inner arm alone clears the flag on the shared hub. The outer arm's level stays at 1, which
  // is why it keeps its warm look and still kills below.
  EXPECT_FALSE(bar.hub->rotate);
  EXPECT_TRUE(wearsFrozenLook(bar.inner->object(), bar.inner->mat));
  EXPECT_TRUE(wearsFrozenLook(*bar.part("Collar"), bar.inner->mat));
  EXPECT_FALSE(wearsFrozenLook(bar.outer->object(), bar.outer->mat));
  EXPECT_FLOAT_EQ(bar.outer->ami, 1.0f);
  bar.outer->onTriggerBegin(*f.runnerCollider);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1) << "the warm piece still kills";
}

TEST(RotContactTest, AFrozenRot01ShattersOnlyOnce) {
  HazardFixture f;
  ZBar bar(f);
  f.frames(1);
  bar.hub->ami = 0.1f;
  f.frames(1);
  // Drops what was recorded so far, so the exact haptics list below holds only what the two
  // contacts cause.
  f.clearRecords();
  bar.a->onTriggerBegin(*f.runnerCollider);
  bar.a->onTriggerBegin(*f.runnerCollider);
  // Comparing the whole list, not just looking for an entry, proves that the second contact added
  // no haptic.
  EXPECT_EQ(f.haptics.kinds(), std::vector<int>{static_cast<int>(HapticKind::LightImpact)});
  EXPECT_EQ(f.countRoots("RotShatterEffect"), 1);
  EXPECT_TRUE(f.cameraShaking());
  EXPECT_TRUE(bar.a->once_dude);
  EXPECT_TRUE(bar.part("ShardsA")->activeSelf() && bar.part("ShardsB")->activeSelf());
  // One contact with ArmA hides the partner arm and the hub cap too, since the whole bar shatters
  // together.
  for (const char* piece : {"ArmA", "ArmB", "HubCap"})
    EXPECT_FALSE(bar.part(piece)->getComponent<fb::MeshRenderer>()->enabled()) << piece;
  EXPECT_EQ(f.game().gameState, GameState::Start) << "nobody died";
  EXPECT_FALSE(f.runner->finish);
}

TEST(RotContactTest, AWarmRot01KillsOnceForItsWholeBar) {
  HazardFixture f;
  ZBar bar(f);
  f.frames(1);
  // Switched on beforehand, so that finding the shards inactive later shows the kill hid them.
  bar.part("ShardsA")->setActive(true);
  bar.a->onTriggerBegin(*f.runnerCollider);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1);
  EXPECT_TRUE(f.cameraShaking());
  EXPECT_EQ(f.game().gameState, GameState::GameOver);
  EXPECT_TRUE(f.runner->finish);
  EXPECT_FALSE(f.object("PlayerCanvas")->activeSelf());
  EXPECT_NE(f.object("Ragdoll"), nullptr);
  EXPECT_FALSE(bar.part("ShardsA")->activeSelf());
  bar.b->onTriggerBegin(*f.runnerCollider);
  bar.a->onTriggerBegin(*f.runnerCollider);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1) << "neither piece kills again";
  // The panel is checked only after another frame has run, unlike the game state, which changes
  // within the contact itself.
  f.frames(1);
  EXPECT_TRUE(f.object("GameOverPanel")->activeSelf());
}

TEST(RotContactTest, AFrozenRot03ShattersAtEveryContact) {
  HazardFixture f;
  YBar bar(f);
  f.frames(1);
  bar.inner->ami = 0.1f;
  f.frames(1);
  fb::SceneObject* shards = bar.part("ShardsInner");
  for (int contact = 1; contact <= 3; ++contact) {
    // Shards and shake are reset before each contact, so each one has to set them again. The
    // effects are left to pile up, giving 1, 2 and 3 roots.
    shards->setActive(false);
    f.cameraShake()->shaketrue = false;
    bar.inner->onTriggerBegin(*f.runnerCollider);
    EXPECT_TRUE(shards->activeSelf()) << contact;
    EXPECT_TRUE(f.cameraShaking()) << contact;
    EXPECT_EQ(f.countRoots("RotShatterEffect"), contact);
  }
  for (const char* piece : {"Collar", "ArmInner"})
    EXPECT_FALSE(bar.part(piece)->getComponent<fb::MeshRenderer>()->enabled()) << piece;
  // Shattering is per arm in this family: the collar goes with the inner arm, and the outer arm
  // stays visible.
  EXPECT_TRUE(bar.part("ArmOuter")->getComponent<fb::MeshRenderer>()->enabled());
  EXPECT_EQ(f.log.count("Hyptic Failure"), 0);
}

TEST(RotContactTest, AWarmRot03KillsOnce) {
  HazardFixture f;
  YBar bar(f);
  f.frames(1);
  fb::SceneObject* shards = bar.part("ShardsOuter");
  shards->setActive(true);
  bar.outer->onTriggerBegin(*f.runnerCollider);
  bar.outer->onTriggerBegin(*f.runnerCollider);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1);
  EXPECT_EQ(f.haptics.count(HapticKind::Failure), 1);
  EXPECT_FALSE(shards->activeSelf());
  EXPECT_EQ(f.game().gameState, GameState::GameOver);
}

TEST(RotPhysicsTest, HoldingTheBeamOnAPieceFreezesTheBarStepByStep) {
  HazardFixture f;
  ZBar bar(f);
  // With every band at zero the arm stays where the beam is put. Otherwise it would turn out of
  // the beam and the drain would break off.
  bar.hub->speed_rotate = bar.hub->speed_rotate_01 = bar.hub->speed_rotate_02 = bar.hub->speed_rotate_03 = 0;
  f.frames(1);
  f.beam->object().setPosition(bar.a->object().position());
  float last = bar.hub->ami;
  for (int i = 0; i < 90; ++i) {
    f.frames(1);
    EXPECT_LE(bar.hub->ami, last);
    // Leaves room for two physics steps in one frame, with a small margin for float rounding.
    EXPECT_LE(last - bar.hub->ami, 2 * Rot_01::kDrainPerStep + 1e-5f) << "one drain per physics step";
    last = bar.hub->ami;
  }
  EXPECT_NEAR(bar.hub->ami, 0.08f, 1e-5f);
  EXPECT_FALSE(bar.hub->rotate);
  EXPECT_TRUE(wearsFrozenLook(bar.a->object(), bar.a->mat));
}

TEST(RotPhysicsTest, ATurningSweeperKillsTheRunnerItReaches) {
  HazardFixture f;
  YBar bar(f, fb::Vec3(0, 0, 0));
  f.moveRunner(fb::Vec3(0.5f, 0, 0));
  int frames = 0;
  // The frame limit ends the loop if the sweeper never reaches the runner, and the state check
  // below then fails.
  while (f.game().gameState != GameState::GameOver && frames < 300) {
    f.frames(1);
    ++frames;
  }
  EXPECT_EQ(f.game().gameState, GameState::GameOver);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1);
  // Keeps the bar turning after the kill, so that further passes could show a second one in the
  // log.
  f.frames(120);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1) << "the sweeper keeps turning, but kills once per piece";
  EXPECT_TRUE(bar.hub->rotate);
}

// The crystal shell a piece shows, by name, or "" for none; no more than one is ever shown.
std::string shellShown(fb::SceneObject& piece) {
  std::string shown;
  int count = 0;
  for (fb::SceneObject* c : piece.children()) {
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    if (c->activeSelf() && c->getComponent<fb::MeshRenderer>() != nullptr && c->name().rfind("Frost", 0) == 0) {
      shown = c->name();
      ++count;
    }
  }
  // No expected value is "several", so two shells shown at once fail the comparison.
  return count > 1 ? "several" : shown;
}

// With the colour-blind aid a bar's stage shows as a shell: one per speed band of the freeze
// level and a solid one once frozen, on both families and on every piece, none with the aid
// off (switched at any time) and none once the piece has shattered.
TEST(RotColorVisionTest, WithTheAidEachPieceWearsTheShellOfItsStageAndNoneOnceShattered) {
  const struct {
    float ami;
    const char* shell;
  } stages[] = {{1.0f, ""},        {0.79f, "Frost1"},     {0.59f, "Frost2"},
                {0.29f, "Frost3"}, {0.19f, "FrostSolid"}, {0.08f, "FrostSolid"}};
  HazardFixture f;
  ZBar z(f);
  YBar y(f, fb::Vec3(0, 0, 30));
  f.frames(1);
  // The pass without the aid ends at 0.08 and the next one starts at 1.0 with no shell expected,
  // so the shell has to follow the current level and not stay once frozen.
  for (bool aid : {false, true}) {
    f.engine->settings().setInt("ColorBlind", aid ? 1 : 0);
    for (const auto& stage : stages) {
      z.hub->ami = stage.ami;
      y.inner->ami = stage.ami;
      f.frames(1);
      const std::string expected = aid ? stage.shell : "";
      for (const char* piece : {"ArmA", "ArmB"})
        EXPECT_EQ(shellShown(*z.part(piece)), expected) << piece << " " << stage.ami;
      EXPECT_EQ(shellShown(*y.part("ArmInner")), expected) << stage.ami;
      EXPECT_EQ(shellShown(*y.part("ArmOuter")), "") << "the other piece keeps its own level";
    }
  }
  EXPECT_EQ(BarFrostMarks::StageOf(Rot::kSlowBelow), 0) << "exactly on the first band's edge the bar is warm";
  f.engine->settings().setInt("ColorBlind", 0);
  f.frames(1);
  EXPECT_EQ(shellShown(*z.part("ArmA")), "") << "switched off while frozen";
  // The aid is on again before the contacts, so a missing shell afterwards comes from the
  // shattering and not from the setting.
  f.engine->settings().setInt("ColorBlind", 1);
  z.a->onTriggerBegin(*f.runnerCollider);
  y.inner->onTriggerBegin(*f.runnerCollider);
  f.frames(1);
  for (const char* piece : {"ArmA", "ArmB"}) EXPECT_EQ(shellShown(*z.part(piece)), "") << piece << " shattered";
  EXPECT_EQ(shellShown(*y.part("ArmInner")), "") << "shattered";
}

}  // namespace
