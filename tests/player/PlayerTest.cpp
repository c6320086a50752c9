/*
 * Drives the character through simulated touches, hand-made contacts and one real fall, and checks
 * its flags, gauge, laser copy, animation and death effects. A hold stops the beam and charges the
 * gauge; a lift starts a new laser copy and drains the gauge frame by frame. An empty gauge locks
 * firing until it is full again, and skating stops the beam and the drain. The order of steps
 * inside a frame shows in the numbers, so the tests count frames exactly, and an extra frame in a
 * helper would shift the expected values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PlayerTestScene.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"

namespace {

using playertest::PlayerTestScene;

constexpr int kFailure = 3;

// The fixture's character in a run that has started: the first frame in Play has been
// seen, so input counts from the next frame on.
class PlayerRun : public PlayerTestScene {
 public:
  PlayerRun() : PlayerTestScene("PlayerScene.json") {
    frames(1);
    play();
    frames(1);
  }

  Player& p() { return expectComponent<Player>("Player"); }
  fb::Animator& animator() { return expectComponent<fb::Animator>("Model"); }
  fb::Image& gauge() { return expectComponent<fb::Image>("Gauge"); }
  fb::SceneObject& danger() { return expectObject("Danger"); }
  fb::SceneObject& lazer() { return expectObject("Lazer"); }

  // Runs one frame with the finger down, which already charges the gauge by a step; from a full
  // gauge the cap hides that.
  void touch() {
    input().pointerDown(fb::Vec2(540.0f, 900.0f));
    frames(1);
  }
  void lift() {
    input().pointerUp();
    frames(1);
  }
  // Touch, then lift: the laser fires from a full gauge.
  void fire() {
    touch();
    lift();
  }

  // A level-geometry collider far from everything, to hand to the contact handlers.
  fb::Collider& surface(const char* tag) {
    fb::SceneObject& o = scene().createObject(tag);
    o.setTag(tag);
    // The counter spaces the boxes 10 units apart from x = 100, so several in one test touch
    // neither each other nor the character.
    o.setPosition(fb::Vec3(100.0f + 10.0f * static_cast<float>(surfaces++), 0.0f, 0.0f));
    auto* box = o.addComponent<fb::BoxCollider>();
    scene().bringToLife(o);
    return *box;
  }
  void collide(const char* tag) {
    fb::Collision contact;
    contact.collider = &surface(tag);
    p().onCollisionBegin(contact);
  }

  int surfaces = 0;
};

TEST(PlayerTest, StartFlagIsSetOnTheFirstPlayFrameAndInputWaitsForTheNext) {
  PlayerTestScene s("PlayerScene.json");
  s.frames(1);
  Player& p = s.expectComponent<Player>("Player");
  fb::Animator& anim = s.expectComponent<fb::Animator>("Model");
  // Before Play the gauge shows and nothing reads the pointer.
  p.shoot_bal = 0.5f;
  // The finger goes down before Play and stays down, so the charge seen at the end comes from the
  // hold and not from a fresh press.
  s.input().pointerDown(fb::Vec2(10.0f, 10.0f));
  s.frames(1);
  EXPECT_FLOAT_EQ(s.expectComponent<fb::Image>("Gauge").fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(p.shoot_bal, 0.5f);
  EXPECT_FALSE(anim.getBool("start"));

  s.play();
  s.frames(1);  // the first frame in Play: only the start flag
  EXPECT_TRUE(anim.getBool("start"));
  EXPECT_FLOAT_EQ(p.shoot_bal, 0.5f);
  s.frames(1);  // the finger still held now charges the gauge
  EXPECT_FLOAT_EQ(p.shoot_bal, 0.5f + Player::kGaugeStep);
}

TEST(PlayerTest, LiftingFiresALaserCopyAtTheFirePointThatTravelsWithTheCharacter) {
  PlayerRun run;
  run.fire();
  Player& p = run.p();
  ASSERT_TRUE(p.Instance);
  EXPECT_TRUE(p.shoot);
  EXPECT_EQ(p.Instance->parent(), &run.expectObject("Player"));
  const fb::Vec3 at = p.Instance->position();
  const fb::Vec3 fire = run.expectObject("FirePoint").position();
  EXPECT_NEAR(at.x, fire.x, 1e-5f);
  EXPECT_NEAR(at.y, fire.y, 1e-5f);
  EXPECT_NEAR(at.z, fire.z, 1e-5f);
  ASSERT_TRUE(p.LaserScript);
  EXPECT_TRUE(p.LaserScript->object().isChildOf(*p.Instance) || &p.LaserScript->object() == p.Instance.get());
  EXPECT_TRUE(run.animator().getBool("shooting"));
  EXPECT_TRUE(run.lazer().activeSelf());
  EXPECT_EQ(run.log.count("hello"), 1);
  // The release frame already drains once.
  EXPECT_FLOAT_EQ(p.shoot_bal, 1.0f - Player::kGaugeStep);

  // No frame runs after the move, so it is the parenting that carries the copy along.
  run.expectObject("Player").setPosition(fb::Vec3(3.0f, 0.0f, 7.0f));
  EXPECT_NEAR(p.Instance->position().x, fire.x + 3.0f, 1e-5f);
  EXPECT_NEAR(p.Instance->position().z, fire.z + 7.0f, 1e-5f);
}

TEST(PlayerTest, ATouchStopsTheBeamChargesOnceAndTheDyingCopyGoesAfterOneSecond) {
  PlayerRun run;
  run.fire();
  Player& p = run.p();
  fb::Ref<fb::SceneObject> copy = p.Instance;
  std::vector<fb::Collider*> colliders;
  copy->getComponentsInChildren<fb::Collider>(colliders, true);
  ASSERT_FALSE(colliders.empty());
  EXPECT_TRUE(colliders[0]->enabled());
  EXPECT_TRUE(colliders[0]->object().compareTag("Lazar"));

  // Half a gauge leaves room for the charge to show; at 1.0 the cap would hide it.
  p.shoot_bal = 0.5f;
  run.touch();
  EXPECT_FALSE(p.shoot);
  // Charged by the hold, and no drain: shoot is already off.
  EXPECT_FLOAT_EQ(p.shoot_bal, 0.5f + Player::kGaugeStep);
  EXPECT_FALSE(run.animator().getBool("shooting"));
  EXPECT_FALSE(run.lazer().activeSelf());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(p.LaserScript->isDisabling());
  // The beam stops touching things at once; only its look fades out.
  EXPECT_FALSE(colliders[0]->enabled());

  run.frames(58);  // 59 frames after the touch: still fading
  EXPECT_TRUE(copy);
  run.frames(2);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(p.LaserScript);
  // A later stop with the copy gone skips the effect.
  p.Disable_Lazer();
  EXPECT_TRUE(run.log.errors().empty());
}

TEST(PlayerTest, FiringAgainReplacesTheDyingCopyAtOnce) {
  PlayerRun run;
  run.fire();
  // The Ref empties when its object is destroyed. The first copy has barely begun its fade when
  // the second shot removes it, long before the second it would otherwise take.
  fb::Ref<fb::SceneObject> first = run.p().Instance;
  run.fire();
  EXPECT_FALSE(first);
  ASSERT_TRUE(run.p().Instance);
  EXPECT_FALSE(run.p().LaserScript->isDisabling());
}

TEST(PlayerTest, AFullGaugeDrainsInOneHundredAndOneFramesOfFiring) {
  PlayerRun run;
  Player& p = run.p();
  run.fire();
  // fire() has already drained once, hence 1. The bound of 300 ends the loop if the lockout does
  // not come, and last keeps the value before the final frame, which is the one after 100 drains.
  int fired = 1;
  float last = p.shoot_bal;
  while (p.allowshoot && fired < 300) {
    last = p.shoot_bal;
    run.frames(1);
    ++fired;
  }
  EXPECT_EQ(fired, 101);
  // A hundred steps of 0.01 leave a small positive remainder in 32-bit floats.
  EXPECT_GT(last, 0.0f);
  EXPECT_LT(last, 0.001f);
  // The lockout frame already refilled once; shoot stays wanted.
  EXPECT_TRUE(p.shoot);
  EXPECT_GT(p.shoot_bal, 0.0f);
  EXPECT_TRUE(run.danger().activeSelf());
  EXPECT_EQ(run.gauge().sprite, "White");
  EXPECT_FALSE(run.lazer().activeSelf());
  EXPECT_FALSE(run.animator().getBool("shooting"));
}

TEST(PlayerTest, GaugeRunningOutLocksOutAndRefillsInTheSameFrame) {
  PlayerRun run;
  Player& p = run.p();
  run.fire();
  // 0.005 - 0.01 falls below zero, which starts the lockout; the refill in the same frame adds
  // 0.01 and leads back to 0.005.
  p.shoot_bal = 0.005f;
  run.frames(1);
  EXPECT_FALSE(p.allowshoot);
  EXPECT_TRUE(p.shoot);
  EXPECT_NEAR(p.shoot_bal, 0.005f, 1e-6f);
  EXPECT_TRUE(p.LaserScript->isDisabling());
  // The image shows the value left by the previous frame.
  EXPECT_NEAR(run.gauge().fillAmount, 0.005f, 1e-6f);
  run.frames(1);
  // Same number, other origin: the first reading was the value set by the test, this one is what
  // the refill left.
  EXPECT_NEAR(run.gauge().fillAmount, 0.005f, 1e-6f);
  EXPECT_NEAR(p.shoot_bal, 0.005f + Player::kGaugeStep, 1e-6f);
}

struct LockoutCase {
  const char* name;
  bool holdFinger;
  float perFrame;
  bool laserRestarts;
  friend void PrintTo(const LockoutCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerLockoutTest : public ::testing::TestWithParam<LockoutCase> {};

TEST_P(PlayerLockoutTest, EndsInTheFrameTheGaugeIsExactlyFull) {
  const LockoutCase c = GetParam();
  PlayerRun run;
  Player& p = run.p();
  run.fire();
  p.shoot_bal = 0.005f;
  run.frames(1);  // lockout begins, gauge back at 0.005
  ASSERT_FALSE(p.allowshoot);
  const int hellos = run.log.count("hello");
  // No frame follows the press here, so the first pass of the loop is the first frame with the
  // finger down and the count comes out right.
  if (c.holdFinger) run.input().pointerDown(fb::Vec2(500.0f, 500.0f));

  int frames = 0;
  float previous = p.shoot_bal;
  while (!p.allowshoot && frames < 200) {
    run.frames(1);
    ++frames;
    // The last step is left out because the cap cuts it short: alone it adds 0.005, with the
    // finger held 0.015.
    if (!p.allowshoot) {
      EXPECT_NEAR(p.shoot_bal - previous, c.perFrame, 1e-5f) << "frame " << frames;
      EXPECT_TRUE(run.danger().activeSelf());
    }
    previous = p.shoot_bal;
  }
  // 0.995 to refill, capped at 1.0 on the last step.
  EXPECT_EQ(frames, c.holdFinger ? 50 : 100);
  EXPECT_EQ(p.shoot_bal, 1.0f);
  EXPECT_FALSE(run.danger().activeSelf());
  EXPECT_EQ(run.gauge().sprite, "Panel");
  // With the finger held, only about 50 frames have passed since the beam stopped, so the old copy
  // can still exist while it fades. Instance alone would therefore not tell whether a laser is
  // running.
  EXPECT_EQ(static_cast<bool>(p.Instance) && !p.LaserScript->isDisabling(), c.laserRestarts);
  EXPECT_EQ(run.log.count("hello"), hellos + (c.laserRestarts ? 1 : 0));
  EXPECT_EQ(run.lazer().activeSelf(), c.laserRestarts);
  // The touch switches shoot off, so nothing restarts; without a finger the wish to shoot outlives
  // the lockout.
  EXPECT_EQ(p.shoot, c.laserRestarts);
}

INSTANTIATE_TEST_SUITE_P(Refill, PlayerLockoutTest,
                         ::testing::Values(LockoutCase{"AloneRestartsTheLaser", false, Player::kGaugeStep, true},
                                           LockoutCase{"WithTheFingerHeldTwiceAsFast", true, 2 * Player::kGaugeStep,
                                                       false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct BlockedLift {
  const char* name;
  bool roll;
  bool allowshoot;
  friend void PrintTo(const BlockedLift& c, std::ostream* os) { *os << c.name; }
};

class PlayerBlockedLiftTest : public ::testing::TestWithParam<BlockedLift> {};

TEST_P(PlayerBlockedLiftTest, FiresNothingAndLeavesShootAlone) {
  const BlockedLift c = GetParam();
  PlayerRun run;
  Player& p = run.p();
  run.touch();
  p.Roll = c.roll;
  p.allowshoot = c.allowshoot;
  // Half a gauge keeps the lockout row locked during the lift, as a full gauge would end the
  // lockout in that frame.
  p.shoot_bal = 0.5f;
  run.lift();
  EXPECT_FALSE(p.shoot);
  EXPECT_FALSE(p.Instance);
  EXPECT_EQ(run.log.count("hello"), 0);
  EXPECT_FALSE(run.lazer().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Lift, PlayerBlockedLiftTest,
                         ::testing::Values(BlockedLift{"WhileRolling", true, true},
                                           BlockedLift{"DuringALockout", false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlayerTest, SkatingNeverDrainsAndTheLaserOnlySaysHello) {
  PlayerRun run;
  Player& p = run.p();
  run.touch();
  // Set between touch and lift, so the lift itself happens while skating. It still sets shoot and
  // logs, yet makes no copy.
  p.mos_01 = true;
  p.shoot_bal = 0.5f;
  run.lift();
  EXPECT_TRUE(p.shoot);
  EXPECT_EQ(run.log.count("hello"), 1);
  EXPECT_FALSE(p.Instance);
  EXPECT_FALSE(run.lazer().activeSelf());
  EXPECT_FALSE(run.animator().getBool("shooting"));
  // Thirty frames of firing would have cost 0.3 of the gauge.
  run.frames(30);
  EXPECT_FLOAT_EQ(p.shoot_bal, 0.5f);
  EXPECT_TRUE(p.allowshoot);
}

TEST(PlayerTest, MosStartsSkatingByCollisionOrTriggerAndStopsTheBeam) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "collision");
    PlayerRun run;
    Player& p = run.p();
    run.fire();
    fb::Ref<fb::SceneObject> copy = p.Instance;
    if (trigger)
      p.onTriggerBegin(run.surface("Mos"));
    else
      run.collide("Mos");
    EXPECT_TRUE(p.mos_01);
    EXPECT_TRUE(p.Roll);
    // Skating takes away the beam, not the wish to fire: shoot and allowshoot stay as they were.
    EXPECT_TRUE(p.shoot);
    EXPECT_TRUE(p.allowshoot);
    EXPECT_TRUE(run.animator().getBool("skate"));
    EXPECT_FALSE(run.animator().getBool("shooting"));
    EXPECT_FALSE(run.lazer().activeSelf());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(p.LaserScript->isDisabling());
    run.frames(61);
    EXPECT_FALSE(copy);
  }
}

TEST(PlayerTest, OtherTagsOnTriggersAndGroundCollisionsDoNotSkate) {
  PlayerRun run;
  Player& p = run.p();
  p.onTriggerBegin(run.surface("Ground"));
  // A Rock kills in a collision; as a trigger it leaves finish unset.
  p.onTriggerBegin(run.surface("Rock"));
  EXPECT_FALSE(p.mos_01);
  EXPECT_FALSE(p.finish);

  p.mos = true;
  p.Roll = true;
  p.mos_01 = true;
  // Landing clears mos and Roll but leaves mos_01, so touching the ground does not end the
  // skating.
  run.collide("Ground");
  EXPECT_FALSE(p.mos);
  EXPECT_FALSE(p.Roll);
  EXPECT_TRUE(p.mos_01);
}

TEST(PlayerTest, MorgohClearsDesDurationAfterCountingBeganInAnyState) {
  PlayerTestScene s("PlayerScene.json");
  Player& p = s.expectComponent<Player>("Player");
  p.DesDuration = 0.3f;
  s.frames(1);
  ASSERT_FALSE(s.game().CheckState(GameState::Play));
  // With a limit of 0.3, the count is 0.25 after one frame and 0.5 after two, so morgoh drops on
  // the second. A count restarted by setting the flag again would still be at 0.25. The second
  // round shows that counting begins at zero again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p.morgoh = true;
    s.frames(1, 0.25);
    EXPECT_TRUE(p.morgoh);
    p.morgoh = true;  // set again while counting: the count goes on
    s.frames(1, 0.25);
    EXPECT_FALSE(p.morgoh);
    s.frames(1, 0.25);  // nothing counts while it is clear
  }
}

class PlayerDeathTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayerDeathTest, DiesOnceWithRagdollCameraHapticAndPanels) {
  PlayerRun run;
  Player& p = run.p();
  run.fire();
  fb::Ref<fb::SceneObject> copy = p.Instance;
  // Away from the origin, so the ragdoll's z of 30 shows that it was placed at the character.
  run.expectObject("Player").setPosition(fb::Vec3(2.0f, 0.0f, 30.0f));

  run.collide(GetParam());
  EXPECT_TRUE(run.game().CheckState(GameState::GameOver));
  EXPECT_TRUE(p.finish);
  EXPECT_TRUE(p.die);
  EXPECT_FALSE(run.expectComponent<fb::RendererGroup>("Model").enabled());
  EXPECT_FALSE(run.expectObject("LazerGlow").activeSelf());
  EXPECT_FALSE(run.expectObject("PlayerCanvas").activeSelf());
  fb::SceneObject* ragdoll = run.scene().find("Ragdoll");
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_EQ(ragdoll->parent(), nullptr);
  EXPECT_FLOAT_EQ(ragdoll->position().z, 30.0f);
  EXPECT_EQ(run.expectComponent<fb::FollowCamera>("CameraRig").follow.get(), ragdoll);
  EXPECT_TRUE(run.expectComponent<CameraShake>("CameraRig").shaketrue) << "the death jolts the view";
  EXPECT_EQ(run.haptics.kinds(), std::vector<int>{kFailure});
  EXPECT_EQ(run.log.count("Hyptic Failure"), 1);
  // Its own death leaves the laser as it was.
  EXPECT_TRUE(copy);
  EXPECT_FALSE(p.LaserScript->isDisabling());
  EXPECT_TRUE(run.animator().getBool("shooting"));

  // Panels change on the next frame.
  EXPECT_TRUE(run.expectObject("HUD").activeSelf());
  run.frames(1);
  EXPECT_FALSE(run.expectObject("HUD").activeSelf());
  EXPECT_TRUE(run.expectObject("GameOver").activeSelf());

  // Both deadly tags again: the character is already dead, and no second ragdoll, pulse or log
  // line may appear.
  run.collide("Rock");
  run.collide("Lava_Die");
  run.frames(1);
  std::vector<fb::SceneObject*> ragdolls;
  // find() hands back one object, so duplicates are counted by walking the list; destroyed objects
  // still in it are skipped.
  for (const auto& o : run.scene().objects())
    if (!o->isDestroyed() && o->name() == "Ragdoll") ragdolls.push_back(o.get());
  EXPECT_EQ(ragdolls.size(), 1u);
  EXPECT_EQ(run.haptics.pulses.size(), 1u);
  EXPECT_EQ(run.log.count("Hyptic Failure"), 1);
}

INSTANTIATE_TEST_SUITE_P(Tags, PlayerDeathTest, ::testing::Values("Rock", "Lava_Die"));

TEST(PlayerTest, FallingOntoARockThroughThePhysicsKillsOnce) {
  PlayerRun run;
  fb::SceneObject& body = run.expectObject("Player");
  // The capsule's lowest point is at the body's origin (0.9 - 1.8 / 2 = 0) and the rock's top is
  // at y = 0, so the character starts 1 unit above it.
  body.setPosition(fb::Vec3(0.0f, 1.0f, 0.0f));
  body.addComponent<fb::Rigidbody>()->freezeRotation = true;
  auto* capsule = body.addComponent<fb::CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  capsule->center = fb::Vec3(0.0f, 0.9f, 0.0f);
  fb::SceneObject& rock = run.scene().createObject("Rock");
  rock.setTag("Rock");
  rock.setPosition(fb::Vec3(0.0f, -0.5f, 0.0f));
  rock.addComponent<fb::BoxCollider>()->size = fb::Vec3(4.0f, 1.0f, 4.0f);
  run.scene().bringToLife(rock);

  // Two seconds leave time to fall 1 unit and then stay on the rock, where lasting contact must
  // not kill again.
  run.frames(120);
  EXPECT_TRUE(run.p().die);
  EXPECT_EQ(run.haptics.kinds(), std::vector<int>{kFailure});
  EXPECT_EQ(run.log.count("Hyptic Failure"), 1);
}

}  // namespace
