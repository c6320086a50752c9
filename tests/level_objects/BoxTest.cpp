/*
 * Steps the sliding and the standing box, their respawn timers, the barrier and the hint through
 * real engine frames, and judges them by log lines, haptics, counts of root objects and public
 * fields. Slider and Standing spawn a shipped group and hand out its parts. Most tests set
 * fillAmount, run a frame so that the stages catch up with it, then call a trigger callback by
 * hand; a few move the beam or the runner so that the physics makes the contact. The order
 * matters: a contact is judged by the state the last frame left. Each fixture is a fresh game, so
 * nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HazardFixture.h"
#include "level_objects/Box_Target.h"
#include "level_objects/Box_Target_02.h"
#include "level_objects/Move_Ins_02.h"
#include "level_objects/Tip.h"
#include "level_objects/Tip_02.h"
#include "level_objects/Winter_Bla2.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RendererGroup.h"

namespace {

using hazard_test::HazardFixture;

// Compares by the length of the difference, not axis by axis, for positions that went through a
// parent's transform and may be off by rounding.
void expectNear(fb::Vec3 got, fb::Vec3 want, const char* what) { EXPECT_LT(fb::distance(got, want), 1e-5f) << what; }

// A sliding box group spawned from the shipped template, with handles to its parts.
struct Slider {
  // The template at path must hold a child named "Box" with a Box_Target, since the lookup is used
  // at once.
  Slider(HazardFixture& f, fb::Vec3 at = fb::Vec3(0.0f), const std::string& path = "templates/box_slider.json") {
    group = f.spawn(path, at);
    box = HazardFixture::inside(*group, "Box")->getComponent<Box_Target>();
  }
  fb::SceneObject* part(const std::string& name) const { return HazardFixture::inside(*group, name); }
  bool drawn(const std::string& name) const { return part(name)->getComponent<fb::MeshRenderer>()->enabled(); }

  // Borrowed pointers: the struct frees nothing, so the fixture has to outlive it.
  fb::SceneObject* group = nullptr;
  Box_Target* box = nullptr;
};

// The standing counterpart of Slider. It also hands out the collider of "Barrier", which the Tip
// tests watch turn from solid into a trigger.
struct Standing {
  explicit Standing(HazardFixture& f, fb::Vec3 at = fb::Vec3(0.0f)) {
    group = f.spawn("templates/box_standing.json", at);
    box = HazardFixture::inside(*group, "Box")->getComponent<Box_Target_02>();
    barrier = HazardFixture::inside(*group, "Barrier")->getComponent<fb::BoxCollider>();
  }
  fb::SceneObject* part(const std::string& name) const { return HazardFixture::inside(*group, name); }

  fb::SceneObject* group = nullptr;
  Box_Target_02* box = nullptr;
  fb::BoxCollider* barrier = nullptr;
};

// The box template and its respawn timer name each other, so a box group comes back for as
// long as it is bumped: the timer brings a fresh, complete group of the template it came from.
TEST(BoxTemplateTest, EveryRespawnTimerBringsBackAFreshGroupOfItsOwnTemplate) {
  for (const char* path : {"templates/box_slider.json", "templates/box_standing.json"}) {
    HazardFixture f;
    const fb::Prefab group = f.engine->prefab(path);
    ASSERT_TRUE(group) << f.engine->fatalError();
    fb::Prefab next;
    // The component found decides the kind: a sliding group has a Box_Target, and without one the
    // group must have a Box_Target_02.
    if (auto* box = group.root->getComponentInChildren<Box_Target>(true)) {
      EXPECT_FLOAT_EQ(box->fillAmount, 1.0f) << path;
      EXPECT_TRUE(box->right && box->left && box->part && box->my_parent && box->partic && box->freezing_04);
      ASSERT_TRUE(box->new_winter) << path;
      // Follows the chain one full turn: box to timer template (new_winter), timer to group
      // template (winter). The comparison below the branches closes the circle.
      next = box->new_winter.root->getComponent<Winter_Bla2>()->winter;
    } else {
      auto* standing = group.root->getComponentInChildren<Box_Target_02>(true);
      ASSERT_NE(standing, nullptr) << path;
      EXPECT_TRUE(standing->full_lava && standing->bla_04 && standing->freezing_03);
      ASSERT_TRUE(standing->new_winter) << path;
      next = standing->new_winter.root->getComponent<Move_Ins_02>()->winter;
    }
    EXPECT_EQ(next, group) << path << ": a respawn timer without a fresh group of its own template";
  }
}

TEST(BoxDrainTest, HoldingTheBeamStopsAtTheDrainFloor) {
  HazardFixture f;
  Slider slider(f);
  Standing standing(f, fb::Vec3(0, 0, 10));
  struct Case {
    const char* name;
    // Returns a reference, so the loop can both refill the box and read its level through the same
    // function.
    std::function<float&()> level;
    std::function<void()> hold;
    int steps;
    float final;
    int logs;
  };
  // A full sliding box loses 0.924 in 33 holds, about 0.028 each; a standing one loses 0.825 in
  // 33, or 0.025 each. Only the sliding box logs its holds, one line per hold that drains.
  const Case cases[] = {
      {"sliding", [&]() -> float& { return slider.box->fillAmount; }, [&] { slider.box->onTriggerStay(*f.beam); }, 33,
       0.076f, 33},
      {"standing", [&]() -> float& { return standing.box->fillAmount; }, [&] { standing.box->onTriggerStay(*f.beam); },
       33, 0.175f, 0},
  };
  for (const Case& c : cases) {
    f.clearRecords();
    c.level() = 1.0f;
    int changed = 0;
    // 60 holds are well past the 33 that drain, so the last 27 show that the floor holds. No frame
    // runs in between, so the stages play no part here.
    for (int i = 0; i < 60; ++i) {
      const float before = c.level();
      c.hold();
      // An exact comparison on purpose: a hold at the floor must leave the value untouched, not
      // merely close.
      changed += c.level() != before ? 1 : 0;
    }
    EXPECT_EQ(changed, c.steps) << c.name;
    EXPECT_NEAR(c.level(), c.final, 1e-4f) << c.name;
    EXPECT_EQ(f.log.count("bla2"), c.logs) << c.name;
  }
  // The character in the trigger drains nothing.
  slider.box->fillAmount = 1.0f;
  slider.box->onTriggerStay(*f.runnerCollider);
  EXPECT_FLOAT_EQ(slider.box->fillAmount, 1.0f);
}

TEST(BoxDrainTest, TheBeamHeldOnAStoppedBoxTakesItToTheSolidStage) {
  HazardFixture f;
  Slider s(f, fb::Vec3(0, 0, 5));
  // Stopped so that it cannot slide out of the beam, which is placed on it once and not moved
  // again.
  s.box->stop = true;
  f.frames(1);
  f.beam->object().setPosition(s.box->object().position());
  // Here the engine's own trigger contacts do the draining. 90 frames leave room for the 33 holds,
  // and 0.076 is already low enough for the solid stage, which must fire once although the beam
  // stays on.
  f.frames(90);
  EXPECT_NEAR(s.box->fillAmount, 0.076f, 1e-4f);
  EXPECT_EQ(f.log.count("bla2"), 33);
  EXPECT_EQ(f.log.count("Heavy Box"), 1);
  EXPECT_TRUE(s.box->cube_des);
}

TEST(BoxDrainTest, BeamEntriesBiteTheStandingBoxButNotTheSlidingOne) {
  HazardFixture f;
  Slider slider(f);
  Standing standing(f, fb::Vec3(0, 0, 10));
  f.frames(1);
  slider.box->onTriggerBegin(*f.beam);
  EXPECT_FLOAT_EQ(slider.box->fillAmount, 1.0f);

  // Only entries take a standing box below zero: its below-zero step fires once, then clamps.
  standing.box->fillAmount = 0.01f;
  standing.box->onTriggerBegin(*f.beam);
  // The bite is taken whole with no clamp in the callback, so the level stays negative until the
  // next frame brings it back to zero.
  EXPECT_FLOAT_EQ(standing.box->fillAmount, 0.01f - Box_Target_02::kEntryBite);
  f.clearRecords();
  f.frames(1);
  EXPECT_EQ(f.log.count("Heavy Box"), 1);
  EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 4) << "below zero and the three stages";
  EXPECT_FLOAT_EQ(standing.box->fillAmount, 0.0f);
  // A second bite takes the level below zero again. The clamp must work again, but the log line
  // must not come back.
  standing.box->onTriggerBegin(*f.beam);
  f.frames(2);
  EXPECT_EQ(f.log.count("Heavy Box"), 1);
  EXPECT_FLOAT_EQ(standing.box->fillAmount, 0.0f);
}

TEST(BoxStageTest, ASlidingBoxFiresEveryStageItFellPastInOneFrame) {
  HazardFixture f;
  Slider s(f);
  f.frames(2);
  EXPECT_TRUE(f.haptics.empty());
  EXPECT_FLOAT_EQ(s.box->speed, 2.5f);

  // From full to 0.25 in one step passes three stages, so one frame has to give three haptics and
  // show three overlays, not just the deepest one.
  s.box->fillAmount = 0.25f;
  f.frames(1);
  EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 3);
  EXPECT_FLOAT_EQ(s.box->speed, 0.0f);
  EXPECT_TRUE(s.box->surve);
  EXPECT_TRUE(s.part("Frost1")->activeSelf() && s.part("Frost2")->activeSelf() && s.part("Frost3")->activeSelf());
  EXPECT_FALSE(s.part("FrostSolid")->activeSelf());
  EXPECT_FALSE(s.part("WarmParticles")->activeSelf());
  // The third stage only brings the speed to zero; stop is set by the solid stage below.
  EXPECT_FALSE(s.box->stop);
  f.frames(3);
  EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 3) << "stages fire once";

  // Three stages have fired already, so only the solid one adds a haptic: 3 becomes 4. The same
  // frame clamps the level to zero.
  s.box->fillAmount = -0.5f;
  f.frames(1);
  EXPECT_FLOAT_EQ(s.box->fillAmount, 0.0f);
  EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 4);
  EXPECT_EQ(f.log.count("Heavy Box"), 1);
  EXPECT_TRUE(s.box->stop && s.box->cube_des);
  EXPECT_TRUE(s.part("FrostSolid")->activeSelf());
  EXPECT_EQ(f.countRoots("BoxSolidEffect"), 1);
  const fb::Vec3 at = s.box->object().position();
  // Gives the box a speed again, so that standing still proves stop is obeyed and not just that
  // the speed was zero.
  s.box->speed = 3.0f;
  f.frames(5);
  EXPECT_EQ(s.box->object().position(), at) << "a solid box never moves";
  EXPECT_EQ(f.log.count("Heavy Box"), 1);
}

TEST(BoxStageTest, AStandingBoxTurnsBrittleOnlyWithItsLastOverlay) {
  for (bool withOverlay : {true, false}) {
    HazardFixture f;
    Standing s(f);
    // Without the overlay the third stage still gives its haptic, but the box does not become
    // brittle. The contact at the end shows the difference at the same level of 0.25.
    if (!withOverlay) s.box->freezing_03 = nullptr;
    f.frames(1);
    s.box->fillAmount = 0.25f;
    f.frames(1);
    EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 3);
    EXPECT_FALSE(s.part("WarmParticles")->activeSelf());
    EXPECT_EQ(s.part("Frost3")->activeSelf(), withOverlay);
    // Brittle shatters, otherwise the chilled box knocks back.
    f.clearRecords();
    s.box->onTriggerBegin(*f.runnerCollider);
    EXPECT_EQ(f.log.count("Heavy morgoh"), withOverlay ? 1 : 0);
    EXPECT_EQ(f.runner->morgoh, !withOverlay);
  }
}

TEST(BoxStageTest, AFreshBoxSpeedsUpFromItsStageSpeedUntilPastTopSpeed) {
  HazardFixture f;
  Slider s(f);
  // Sets by hand the state a respawned box starts in: new_cube, at rest, gaining ins_speed per
  // second.
  s.box->new_cube = true;
  s.box->speed = 0.0f;
  s.box->ins_speed = 1.5f;
  f.frames(10);
  // Ten frames at 1.5 per second give 1.5 * 10 / 60 = 0.25.
  EXPECT_NEAR(s.box->speed, 1.5f * 10 / 60, 1e-4f);
  s.box->fillAmount = 0.7f;
  f.frames(1);
  EXPECT_NEAR(s.box->speed, 1.4f, 1e-5f) << "the stage sets the speed after this frame's gain";
  float last = s.box->speed;
  int frames = 0;
  // From 1.4 the gain of 0.025 a frame needs about 45 frames to pass 2.5. The limit of 600 only
  // keeps a box that never finishes from hanging the suite.
  while (s.box->new_cube && frames < 600) {
    f.frames(1);
    EXPECT_GT(s.box->speed, last);
    last = s.box->speed;
    ++frames;
  }
  EXPECT_GT(s.box->speed, 2.5f);
  // The speed is not cut back to 2.5 on passing it, so it may end up to one frame's gain, 0.025,
  // above.
  EXPECT_LT(s.box->speed, 2.5f + 1.5f / 60 + 1e-5f);
  f.frames(30);
  EXPECT_FLOAT_EQ(s.box->speed, last);
}

TEST(BoxPatrolTest, PatrolsBetweenItsMarkersAndTurnsAroundOnArrival) {
  // The same seed rolls the same start side: first learn it, then start a box on that marker.
  fb::Vec3 firstGoal;
  {
    HazardFixture f(5);
    Slider s(f);
    f.frames(1);
    const float x = s.box->object().position().x;
    ASSERT_NE(x, 0.0f);
    // The side the box moved to in its first frame tells which marker it chose; at 2.5 units a
    // second that step is about 0.042.
    firstGoal = (x > 0 ? s.box->right : s.box->left)->position();
    EXPECT_NEAR(std::fabs(x), 2.5f / 60, 1e-5f);
  }
  HazardFixture f(5);
  Slider s(f);
  s.box->object().setPosition(firstGoal);
  f.frames(1);
  // Already on its goal, the box spends this frame turning around and does not move; the next
  // frame takes it away.
  EXPECT_EQ(s.box->object().position(), firstGoal);
  f.frames(1);
  EXPECT_LT(fb::distance(s.box->object().position(), firstGoal), 2.5f / 60 + 1e-5f);
  EXPECT_GT(fb::distance(s.box->object().position(), firstGoal), 0.0f) << "it left the first marker";
  // It lands exactly on each marker in turn and keeps going.
  float nearest = 10;
  for (int i = 0; i < 400; ++i) {
    f.frames(1);
    nearest = std::min(nearest, fb::distance(s.box->object().position(), firstGoal));
  }
  // Exactly zero, not nearly: the box must land on the marker rather than step over it. The search
  // began after the box had left, so only a return trip can give zero.
  EXPECT_EQ(nearest, 0.0f);
}

TEST(BoxPatrolTest, AStoppedBoxStandsStillButFreezesAndKillsAsUsual) {
  HazardFixture f;
  Slider s(f);
  // Set by hand on a full box: stop holds the position only, and the stages go on working.
  s.box->stop = true;
  const fb::Vec3 at = s.box->object().position();
  f.frames(20);
  EXPECT_EQ(s.box->object().position(), at);
  s.box->fillAmount = 0.7f;
  f.frames(1);
  EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 1);
  EXPECT_TRUE(s.box->surve);
}

enum class Outcome { Death, KnockBack, Shatter };

const char* nameOf(Outcome o) {
  switch (o) {
    case Outcome::Death:
      return "death";
    case Outcome::KnockBack:
      return "knock-back";
    case Outcome::Shatter:
      return "shatter";
  }
  return "";
}

struct Touch {
  float fillAmount;  // set before the frame that precedes the contact; negative keeps it
  Outcome expected;
};

// The touches run in order on one box, so each one meets what the earlier ones left behind.
struct ContactCase {
  const char* name;
  std::vector<Touch> touches;
};

// Runs contacts one after the other and tells from what the game did which rule ran.
template <class Box>
void runContacts(const ContactCase& c, const std::string& timerName, HazardFixture& f, Box* box) {
  // The frame applies the new level's stages before the records are cleared, so their haptics and
  // log lines are not taken for the contact's. Timers are counted before and after because those
  // of earlier touches are still in the scene, and the shake flag is reset because an earlier
  // death or shatter leaves it set.
  for (size_t i = 0; i < c.touches.size(); ++i) {
    const Touch& t = c.touches[i];
    if (t.fillAmount >= 0) box->fillAmount = t.fillAmount;
    f.frames(1);
    f.clearRecords();
    const int timers = f.countRoots(timerName);
    f.cameraShake()->shaketrue = false;
    box->onTriggerBegin(*f.runnerCollider);
    // A knock-back has no log line of its own, so it is what remains when neither of the others
    // appears. The timer count below tells it from a contact that did nothing.
    Outcome got = Outcome::KnockBack;
    if (f.log.count("Hyptic Failure") == 1) got = Outcome::Death;
    if (f.log.count("Heavy morgoh") == 1) got = Outcome::Shatter;
    // Compared as text so that a failure prints the outcome's name; two bare char pointers would
    // compare addresses.
    EXPECT_EQ(nameOf(got), std::string(nameOf(t.expected))) << c.name << ", contact " << i;
    // A knock-back is the game's own jolt; only the death and the shatter shake the view.
    EXPECT_EQ(f.cameraShaking(), t.expected != Outcome::KnockBack) << c.name << ", contact " << i;
    EXPECT_EQ(f.countRoots(timerName) - timers, t.expected == Outcome::KnockBack ? 1 : 0)
        << c.name << ", contact " << i;
  }
}

TEST(BoxContactTest, ASlidingBoxKillsKnocksBackOrShattersByItsState) {
  // The pair to compare is 0.05 alone and 0.05 after a bump. Alone the solid box shatters; after a
  // knock-back at 0.7 the same level kills. A box that has killed goes the other way: left full it
  // only knocks back, and at 0.05 it shatters.
  const ContactCase cases[] = {
      {"warm", {{1.0f, Outcome::Death}}},
      {"chilled", {{0.7f, Outcome::KnockBack}}},
      {"cold", {{0.45f, Outcome::KnockBack}}},
      {"halted", {{0.25f, Outcome::KnockBack}}},
      {"solid", {{0.05f, Outcome::Shatter}, {-1, Outcome::Shatter}}},
      {"bumped kills, even frozen solid", {{0.7f, Outcome::KnockBack}, {0.05f, Outcome::Death}}},
      {"a killer never kills twice", {{1.0f, Outcome::Death}, {-1, Outcome::KnockBack}, {0.05f, Outcome::Shatter}}},
  };
  for (const ContactCase& c : cases) {
    HazardFixture f;
    Slider s(f);
    runContacts(c, "BoxSliderRespawn", f, s.box);
  }
}

TEST(BoxContactTest, AStandingBoxKillsKnocksBackOrShattersByItsState) {
  // Two differences from the sliding box: 0.25 is already brittle and shatters, and a second
  // contact after a knock-back knocks back again instead of killing.
  const ContactCase cases[] = {
      {"warm", {{1.0f, Outcome::Death}}},
      {"chilled knocks back at every contact", {{0.7f, Outcome::KnockBack}, {-1, Outcome::KnockBack}}},
      {"cold", {{0.45f, Outcome::KnockBack}}},
      {"brittle", {{0.25f, Outcome::Shatter}, {-1, Outcome::Shatter}}},
      {"a killer never kills twice", {{1.0f, Outcome::Death}, {-1, Outcome::KnockBack}, {0.25f, Outcome::Shatter}}},
  };
  for (const ContactCase& c : cases) {
    HazardFixture f;
    Standing s(f);
    runContacts(c, "BoxStandingRespawn", f, s.box);
  }
}

TEST(BoxContactTest, TheDeathReplacesTheCharacterAndSwapsThePanels) {
  HazardFixture f;
  Slider s(f, fb::Vec3(0, 0, 5));
  // Off to the side and short of the box, so the only contact is the one made by hand, and at a
  // spot the ragdoll's position can be told by.
  f.moveRunner(fb::Vec3(3.5f, 0, 1));
  f.frames(1);
  f.clearRecords();
  const fb::Vec3 at = f.runner->object().position();
  s.box->onTriggerBegin(*f.runnerCollider);

  EXPECT_TRUE(s.box->die_once);
  EXPECT_TRUE(f.runner->finish);
  EXPECT_FALSE(f.runner->skin->enabled());
  EXPECT_EQ(f.game().gameState, GameState::GameOver);
  fb::SceneObject* ragdoll = f.object("Ragdoll");
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_EQ(ragdoll->position(), at);
  EXPECT_EQ(f.game().camera_dude->getComponent<fb::FollowCamera>()->follow.get(), ragdoll);
  // Whole lists are compared, so an extra haptic or log line fails as well as a missing one.
  EXPECT_EQ(f.haptics.kinds(), std::vector<int>{static_cast<int>(HapticKind::Failure)});
  EXPECT_EQ(f.log.texts(), std::vector<std::string>{"Hyptic Failure"});
  EXPECT_FALSE(f.object("PlayerCanvas")->activeSelf());
  // The panels change from their own routines, on the next frame.
  EXPECT_TRUE(f.object("HUDPanel")->activeSelf());
  f.frames(1);
  EXPECT_FALSE(f.object("HUDPanel")->activeSelf());
  EXPECT_TRUE(f.object("GameOverPanel")->activeSelf());
}

TEST(BoxContactTest, AKnockBackHaltsAndPushesTheCharacterAndLinksTheTimer) {
  HazardFixture f;
  Slider s(f, fb::Vec3(0, 0, 5));
  s.box->fillAmount = 0.7f;
  f.frames(1);
  s.box->onTriggerBegin(*f.runnerCollider);
  EXPECT_TRUE(f.runner->morgoh);
  // Cleared by the bump, after the first stage had set it: this is the state in which the contact
  // tables expect the next touch to kill.
  EXPECT_FALSE(s.box->surve);
  EXPECT_FLOAT_EQ(s.box->speed, 0.0f);
  EXPECT_NEAR(f.runnerBody->velocity().z, -s.box->force / 1.0f, 1e-3f);
  fb::SceneObject* timer = f.object("BoxSliderRespawn");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->position(), s.group->position());
  auto* respawn = timer->getComponent<Winter_Bla2>();
  // The timer is given both the group to replace and the box itself, because a sliding box was
  // bumped away from its group's origin and the fresh one must start there.
  EXPECT_EQ(respawn->last_winter.get(), s.group);
  EXPECT_EQ(respawn->last_move.get(), &s.box->object());
}

TEST(BoxContactTest, TheCharacterRunningIntoAWarmBoxDies) {
  HazardFixture f;
  Slider s(f, fb::Vec3(0, 0, 5));
  s.box->stop = true;
  f.frames(2);
  EXPECT_FALSE(f.runner->finish);
  // Moves the runner into the box and lets the engine report the contact, where the other tests
  // call the callback directly.
  f.moveRunner(fb::Vec3(0, 0, 4.8f));
  f.frames(3);
  EXPECT_EQ(f.log.count("Hyptic Failure"), 1);
  EXPECT_EQ(f.game().gameState, GameState::GameOver);
  EXPECT_TRUE(s.box->die_once);
}

TEST(BoxRespawnTest, AFreshWarmBoxTakesThePlaceOfTheBumpedOne) {
  HazardFixture f;
  Slider s(f, fb::Vec3(0, 0, 5));
  f.frames(25);
  s.box->fillAmount = 0.7f;
  f.frames(7);
  const fb::Vec3 bumped = s.box->object().position();
  // Away from the centre, or the check of the fresh box's place would also pass for one left at
  // its template's position.
  ASSERT_NE(bumped.x, 0.0f);
  s.box->onTriggerBegin(*f.runnerCollider);
  auto* timer = f.object("BoxSliderRespawn")->getComponent<Winter_Bla2>();

  const double start = f.engine->time().time();
  while (f.engine->time().time() - start < 2.95) f.frames(1);
  // The timer is due at three seconds; 2.95 and 3.1 bracket it, so the exact frame it fires on
  // does not matter.
  EXPECT_FALSE(timer->once);
  EXPECT_TRUE(s.group->activeSelf());
  EXPECT_EQ(f.countRoots("BoxSlider"), 1);
  while (!timer->once && f.engine->time().time() - start < 3.1) f.frames(1);
  ASSERT_TRUE(timer->once);

  // The old group is switched off, not destroyed, so from here on two roots named BoxSlider are
  // expected.
  EXPECT_FALSE(s.group->activeSelf());
  EXPECT_EQ(s.box->object().position(), bumped) << "the bumped box stopped where it was hit";
  fb::SceneObject* fresh = nullptr;
  for (fb::SceneObject* r : f.scene().roots())
    if (r->name() == "BoxSlider" && r != s.group) fresh = r;
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  // The fresh group stands where the old group stood; only the box inside it is moved to the place
  // of the bump.
  EXPECT_EQ(fresh->position(), s.group->position());
  auto* box = HazardFixture::inside(*fresh, "Box")->getComponent<Box_Target>();
  expectNear(box->object().position(), bumped, "the fresh box");
  EXPECT_TRUE(box->new_cube);
  EXPECT_FLOAT_EQ(box->speed, 0.0f);
  EXPECT_FLOAT_EQ(box->fillAmount, 1.0f);
  EXPECT_FALSE(box->surve);
  EXPECT_TRUE(box->new_winter) << "the fresh box can be bumped again";

  // From rest, speeding up; the timer never fires again.
  f.frames(1);
  EXPECT_NEAR(box->speed, box->ins_speed / 60, 1e-5f);
  // The gain comes before the move: the first frame already travels at the speed it has just
  // reached.
  EXPECT_NEAR(fb::distance(box->object().position(), bumped), box->speed / 60, 1e-5f);
  // 400 frames are over six seconds, time for a second firing, which would make a third group. It
  // is also long enough for the fresh box to finish speeding up.
  f.frames(400);
  EXPECT_EQ(f.countRoots("BoxSlider"), 2);
  EXPECT_FALSE(box->new_cube);
}

TEST(BoxRespawnTest, AStandingBoxTimerPutsAFreshGroupInPlaceOfTheOld) {
  HazardFixture f;
  Standing s(f, fb::Vec3(1, 0, 8));
  s.box->fillAmount = 0.7f;
  f.frames(1);
  s.box->onTriggerBegin(*f.runnerCollider);
  auto* timer = f.object("BoxStandingRespawn")->getComponent<Move_Ins_02>();
  EXPECT_EQ(timer->last_winter.get(), s.group);
  // 179 frames are 2.98 seconds, just short of the three-second delay; three more make 3.03.
  f.frames(179);
  EXPECT_TRUE(s.group->activeSelf());
  f.frames(3);
  ASSERT_TRUE(timer->once);
  EXPECT_FALSE(s.group->activeSelf());
  EXPECT_EQ(f.countRoots("BoxStanding"), 2);
  for (fb::SceneObject* r : f.scene().roots()) {
    if (r->name() == "BoxStanding" && r != s.group) {
      EXPECT_EQ(r->position(), fb::Vec3(1, 0, 8));
    }
  }
}

TEST(TipTest, TheBarrierOpensOnceAndLetsTheRunnerGo) {
  HazardFixture f;
  Standing s(f, fb::Vec3(0, 0, 20));
  // Exactly at the limit the barrier must stay closed: it opens only below it.
  s.box->fillAmount = Tip::kOpensBelow;
  f.frames(3);
  EXPECT_FALSE(s.barrier->isTrigger);

  f.runner->morgoh = true;  // held, wherever the runner is
  s.box->fillAmount = 0.29f;
  f.frames(1);
  EXPECT_TRUE(s.barrier->isTrigger);
  EXPECT_FALSE(f.runner->morgoh);

  f.runner->morgoh = true;
  f.frames(3);
  EXPECT_TRUE(f.runner->morgoh) << "the barrier lets go only once";
}

TEST(TipTest, RunningIntoTheClosedBarrierHaltsTheRun) {
  HazardFixture f;
  Standing s(f, fb::Vec3(0, 0, 0));
  // Without gravity the runner keeps its small height and comes at the barrier level, on the speed
  // given below.
  f.runnerBody->setUseGravity(false);
  f.moveRunner(fb::Vec3(0, 0.05f, -3.0f));
  f.runnerBody->setVelocity(fb::Vec3(0, 0, 3));
  for (int i = 0; i < 60 && !f.runner->morgoh; ++i) f.frames(1);
  EXPECT_TRUE(f.runner->morgoh);
  // Started at -3, the runner must be held before -2.2, so a barrier that only set the flag and
  // let the body through would fail.
  EXPECT_LT(f.runner->object().position().z, -2.2f) << "the barrier is solid";
}

TEST(Tip02Test, ShowsTheHintFromTheFirstFrameOfPlayForItsDuration) {
  HazardFixture f;
  fb::SceneObject& hint = f.scene().createObject("Hint");
  hint.setActive(false);
  fb::SceneObject& holder = f.scene().createObject("HintTimer");
  auto* tip = holder.addComponent<Tip_02>();
  tip->tip = &hint;
  tip->DesDuration = 0.5f;
  f.scene().bringToLife(hint);
  f.scene().bringToLife(holder);
  // As long as the hint's whole duration, so the 30 frames it shows afterwards prove that its time
  // starts with play.
  f.frames(30);
  EXPECT_FALSE(hint.activeSelf()) << "nothing before play";

  f.game().SetState(GameState::Play);
  int shown = 0;
  for (int i = 0; i < 40; ++i) {
    f.frames(1);
    shown += hint.activeSelf() ? 1 : 0;
  }
  // Half a second is 30 frames; 29 is allowed because summed frame times may reach 0.5 a frame
  // early.
  EXPECT_GE(shown, 29);
  EXPECT_LE(shown, 30);
  // Switched on from outside, it must go off again: the timer hides it on every frame after its
  // time, not just once.
  hint.setActive(true);
  f.frames(1);
  EXPECT_FALSE(hint.activeSelf()) << "hidden again in every later frame";
}

TEST(Tip02Test, AHintOverTheTrackGoesForGoodAsTheRunnerArrives) {
  struct Case {
    float reachDistance;
    bool goes;
  };
  for (const Case c : {Case{1.5f, true}, Case{-1.0f, false}}) {
    SCOPED_TRACE(c.reachDistance);
    HazardFixture f;
    fb::SceneObject& hint = f.scene().createObject("Hint");
    hint.setPosition(fb::Vec3(0, 3.4f, 10));
    hint.setActive(false);
    fb::SceneObject& holder = f.scene().createObject("HintTimer");
    auto* tip = holder.addComponent<Tip_02>();
    tip->tip = &hint;
    // Far longer than the test runs, so only the runner's arrival can hide the hint.
    tip->DesDuration = 100;
    tip->reachDistance = c.reachDistance;
    f.scene().bringToLife(hint);
    f.scene().bringToLife(holder);
    f.game().SetState(GameState::Play);
    // The hint hangs at z 10 and the reach is 1.5, so the limit is z 8.5: 8.4 is short of it and
    // 8.6 is past it. With -1 the hint stays.
    f.moveRunner(fb::Vec3(0, 0, 8.4f));
    f.frames(2);
    EXPECT_TRUE(hint.activeSelf()) << "still short of it";
    f.moveRunner(fb::Vec3(0, 0, 8.6f));
    f.frames(1);
    EXPECT_EQ(hint.activeSelf(), !c.goes);
    // Back out of reach and with the hint switched on by hand, only a remembered arrival can hide
    // it again.
    f.moveRunner(fb::Vec3(0, 0, -5));
    hint.setActive(true);
    f.frames(1);
    EXPECT_EQ(hint.activeSelf(), !c.goes) << "a knock-back does not bring it back";
  }
}

}  // namespace
