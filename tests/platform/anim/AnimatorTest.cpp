/*
 * Builds animators in code, runs frames of chosen length and checks what they write to transforms,
 * colours and opacities, and which state they are in. The small builders at the top make tracks,
 * states and transitions; the fixture's animated() puts them on an object before it comes to life,
 * because that is when the data is checked and the default state entered. From then on a test sets
 * parameters or calls play, advances time with frames(count, seconds) and reads the result. Most
 * step sizes are binary fractions such as 0.25 and 0.125, so the added-up times come out exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

namespace {

using fb::AnimCondition;
using fb::AnimProperty;
using fb::Color;
using fb::Vec3;

// An empty target means the animator's own object; otherwise it is a path of child names such as
// "Body/Mesh". Keys are stored in the order given, without sorting or checks, so list them by
// rising time.
fb::AnimTrack track(AnimProperty property, std::string target, std::initializer_list<std::pair<float, Color>> keys) {
  fb::AnimTrack t;
  t.property = property;
  t.target = std::move(target);
  for (const auto& [time, value] : keys) t.keys.push_back(fb::AnimKey{time, value});
  return t;
}

// Without the last two arguments this makes a state that plays once and writes nothing, enough for
// tests that look at transitions alone.
fb::AnimState state(std::string name, float length, bool loop = false, std::vector<fb::AnimTrack> tracks = {}) {
  fb::AnimState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.tracks = std::move(tracks);
  return s;
}

// An empty "from" makes a transition out of any state. The value counts for Equals and Greater
// only, and with exitTime the parameter may be empty. The fields are filled by position, so their
// order in AnimTransition matters here.
fb::AnimTransition transition(std::string from, std::string to, std::string parameter, AnimCondition condition,
                              int value = 0, bool exitTime = false) {
  return fb::AnimTransition{std::move(from), std::move(to), std::move(parameter), condition, value, exitTime};
}

// Keys hold a Color whatever the property, so a position, rotation or scale travels in r, g and b.
// The fourth component plays no part for these.
Color v3(float x, float y, float z) { return Color(x, y, z, 0.0f); }
// An Alpha track takes its value from the first component, not from the Color's own a, which is
// left at 0 here.
Color a(float alpha) { return Color(alpha, 0.0f, 0.0f, 0.0f); }

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Reads, in its per-frame call, what the animator has written so far.
class Probe : public fb::Component {
 public:
  // One entry per frame in each list, so the same index in both belongs to the same frame.
  std::vector<float> seenX;
  std::vector<float> seenTime;
  // Not owned. It has to be set before the first frame, since onUpdate uses it without a check.
  fb::Animator* animator = nullptr;
  void onUpdate() override {
    seenX.push_back(object().localPosition().x);
    seenTime.push_back(animator->stateTime());
  }
};

// The harness is a base class so that the engine exists before scene_ is bound to it: bases are
// constructed before members. Log recording starts in the constructor, before a test can create an
// animator, so errors raised while an object comes to life are caught too.
class AnimatorTest : public ::testing::Test, protected testsupport::EngineHarness {
 protected:
  AnimatorTest() : EngineHarness(testsupport::HarnessOptions::engineOnly()), scene_(engine->startEmptyScene()) {
    recordLog();
  }

  // An object with an animator filled by the caller before the object comes to life, as
  // scene data would fill it.
  template <class Fill>
  fb::Animator& animated(const std::string& name, Fill fill) {
    fb::SceneObject& o = scene_.createObject(name);
    fb::Animator& animator = *o.addComponent<fb::Animator>();
    // Filling has to come before bringToLife. States added later would miss the entry into the
    // default state and the check of the data.
    fill(o, animator);
    scene_.bringToLife(o);
    // The scene owns the animator; the reference is good for as long as the object lives.
    return animator;
  }

  // The child is not brought to life here: bringToLife on the parent takes its children along.
  fb::SceneObject& child(fb::SceneObject& parent, const std::string& name) {
    return scene_.createObject(name, &parent);
  }

  fb::Scene& scene_;
};

// Values between two keys are interpolated linearly, and each track holds its first value before
// its first key and its last value after its last key.
TEST_F(AnimatorTest, KeyframesAtChosenTimes) {
  fb::SceneObject* panel = nullptr;
  fb::Animator& animator = animated("Mover", [&](fb::SceneObject& o, fb::Animator& an) {
    fb::SceneObject& p = child(o, "Panel");
    p.addComponent<fb::CanvasGroup>();
    // Hands the child out of the callback, as animated() returns the animator only.
    panel = &p;
    an.states.push_back(state("Move", 1.0f, false,
                              {track(AnimProperty::Position, "", {{0.0f, v3(0, 0, 0)}, {1.0f, v3(2, 0, -4)}}),
                               // Holds its first value until its first key at 0.5 s.
                               track(AnimProperty::Alpha, "Panel", {{0.5f, a(1)}, {1.0f, a(0)}})}));
  });
  fb::SceneObject& mover = animator.object();
  auto* group = panel->getComponent<fb::CanvasGroup>();
  struct Case {
    float time;
    Vec3 position;
    float alpha;
  };
  // At 0.75 s the position is three quarters of the way to (2, 0, -4), which gives (1.5, 0, -3),
  // while the alpha track, running from 0.5 to 1 s, is only halfway and gives 0.5. Past the length
  // of 1 s the pose stays put but stateTime keeps counting, up to 3.0 in the last row.
  const Case cases[] = {
      {0.25f, {0.5f, 0, -1}, 1.0f}, {0.5f, {1, 0, -2}, 1.0f},  {0.75f, {1.5f, 0, -3}, 0.5f},
      {1.0f, {2, 0, -4}, 0.0f},     {1.25f, {2, 0, -4}, 0.0f}, {3.0f, {2, 0, -4}, 0.0f},
  };
  float now = 0.0f;
  for (const Case& c : cases) {
    // Each case is reached by a single frame as long as the gap from the case before, so the table
    // must be in rising order of time.
    frames(1, c.time - now);
    now = c.time;
    const std::string at = "t=" + std::to_string(c.time);
    EXPECT_FLOAT_EQ(animator.stateTime(), c.time) << at;
    expectNear(mover.localPosition(), c.position, at);
    EXPECT_NEAR(group->alpha, c.alpha, 1e-5f) << at;
  }
}

// A looping state samples its tracks at the time modulo its length. At exactly 1.0 s it is back at
// the first key, scale 0 and not 4. The step from 1.25 to 2.75 s crosses the end of the loop
// within one frame and lands at 0.75, scale 3.
TEST_F(AnimatorTest, LoopingStateWrapsByLength) {
  fb::Animator& animator = animated("Pulse", [](fb::SceneObject&, fb::Animator& an) {
    an.states.push_back(
        state("Pulse", 1.0f, true, {track(AnimProperty::Scale, "", {{0.0f, v3(0, 0, 0)}, {1.0f, v3(4, 4, 4)}})}));
  });
  // Times the frames reach, and the scale expected there.
  const std::pair<float, float> cases[] = {{0.25f, 1}, {0.5f, 2}, {1.0f, 0}, {1.25f, 1}, {2.75f, 3}};
  float now = 0.0f;
  for (const auto& [time, scale] : cases) {
    frames(1, time - now);
    now = time;
    expectNear(animator.object().localScale(), Vec3(scale), "t=" + std::to_string(time));
  }
}

// One state drives five children, each with another kind of component, to show where a track's
// value ends up. An Alpha track finds its own receiver among the canvas group, the image and the
// mesh material.
TEST_F(AnimatorTest, EachPropertyReachesItsTarget) {
  fb::SceneObject* parts[5] = {};
  animated("Rig", [&](fb::SceneObject& o, fb::Animator& an) {
    parts[0] = &child(o, "Group");
    parts[0]->addComponent<fb::CanvasGroup>();
    parts[0]->addComponent<fb::Image>();  // the group's opacity wins over the picture's
    parts[1] = &child(o, "Picture");
    parts[1]->addComponent<fb::Image>()->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    parts[2] = &child(o, "Label");
    parts[2]->addComponent<fb::Text>();
    // The mesh sits two levels down, so that its track needs a target path with a slash.
    parts[3] = &child(child(o, "Body"), "Mesh");
    parts[3]->addComponent<fb::MeshRenderer>();
    parts[4] = &child(o, "Arm");
    an.states.push_back(
        state("Pose", 1.0f, false,
              {track(AnimProperty::Alpha, "Group", {{0, a(1)}, {1, a(0)}}),
               track(AnimProperty::Alpha, "Picture", {{0, a(1)}, {1, a(0)}}),
               track(AnimProperty::Colour, "Label", {{0, Color(0, 0, 0, 1)}, {1, Color(1, 0.5f, 0, 0)}}),
               track(AnimProperty::Alpha, "Body/Mesh", {{0, a(1)}, {1, a(0)}}),
               track(AnimProperty::Rotation, "Arm", {{0, v3(0, 0, 0)}, {1, v3(0, 90, 0)}})}));
  });
  // Two frames of 0.25 s bring the state to 0.5 s, halfway between the keys at 0 and 1.
  frames(2, 0.25);
  EXPECT_FLOAT_EQ(parts[0]->getComponent<fb::CanvasGroup>()->alpha, 0.5f);
  // Still opaque: with a canvas group on the same object, the track must not fade the image as
  // well, or the picture would be dimmed twice.
  EXPECT_FLOAT_EQ(parts[0]->getComponent<fb::Image>()->color.a, 1.0f);
  const Color picture = parts[1]->getComponent<fb::Image>()->color;
  EXPECT_EQ(picture, Color(0.2f, 0.4f, 0.6f, 0.5f));  // alpha alone: the tint stays
  EXPECT_EQ(parts[2]->getComponent<fb::Text>()->color, Color(0.5f, 0.25f, 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(parts[3]->getComponent<fb::MeshRenderer>()->material.color.a, 0.5f);
  // Halfway from 0 to 90 degrees about y is 45. A quaternion and its negative are the same
  // rotation, so the absolute value of the dot product is compared with 1.
  const fb::Quat want = fb::fromEulerDegrees(Vec3(0, 45, 0));
  EXPECT_NEAR(std::abs(glm::dot(parts[4]->localRotation(), want)), 1.0f, 1e-5f);
  EXPECT_TRUE(log.errors().empty());
}

// Conditions are looked at before time advances: a frame that switches state already spends its
// whole length in the new one, hence a time of dt and not 0 after each switch.
TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
  fb::Animator& animator = animated("Dude", [](fb::SceneObject&, fb::Animator& an) {
    an.parameters = {{"shooting", false, 0}, {"skate", false, 0}};
    an.states = {state("Run", 1), state("Shoot", 1), state("Skate", 1)};
    an.transitions = {transition("Run", "Shoot", "shooting", AnimCondition::IfTrue),
                      transition("Shoot", "Run", "shooting", AnimCondition::IfFalse),
                      transition("", "Skate", "skate", AnimCondition::IfTrue)};
  });
  const float dt = 0.125f;
  struct Step {
    const char* parameter;
    bool value;
    const char* state;
    float time;  // in that state, after the frame
  };
  // Parameters keep their values from step to step. "skate" is still true when "shooting" turns
  // true in the seventh step, and the time runs on to 3 * dt, as neither the held value nor the
  // other parameter's change may re-enter Skate.
  const Step steps[] = {
      {"shooting", false, "Run", 1 * dt},
      {"shooting", true, "Shoot", dt},
      {"shooting", true, "Shoot", 2 * dt},
      {"shooting", false, "Run", dt},
      {"skate", true, "Skate", dt},
      // Staying true does not restart the any-state target, whatever else changes.
      {"skate", true, "Skate", 2 * dt},
      {"shooting", true, "Skate", 3 * dt},
      {"skate", false, "Skate", 4 * dt},  // no way out of Skate in this controller
  };
  for (const Step& s : steps) {
    animator.setBool(s.parameter, s.value);
    frames(1, dt);
    EXPECT_EQ(animator.currentState(), s.state) << s.parameter << "=" << s.value;
    EXPECT_FLOAT_EQ(animator.stateTime(), s.time) << s.parameter << "=" << s.value;
  }
}

// The state is picked by number from wherever the animator is. Entry depends on the value being
// changed as well as on the condition holding, otherwise the any-state transitions would restart
// their target every frame.
TEST_F(AnimatorTest, IntegerParametersDriveAnyStateTransitions) {
  fb::Animator& animator = animated("Chest", [](fb::SceneObject&, fb::Animator& an) {
    an.parameters = {{"state", true, 0}};
    an.states = {state("Stop", 0), state("Idle", 1), state("Open", 1), state("Bump", 1)};
    an.transitions = {transition("", "Stop", "state", AnimCondition::Equals, 0),
                      transition("", "Idle", "state", AnimCondition::Equals, 1),
                      transition("", "Open", "state", AnimCondition::Equals, 2),
                      transition("", "Bump", "state", AnimCondition::Greater, 2)};
  });
  const float dt = 0.125f;
  struct Step {
    int value;
    const char* state;
    float time;
  };
  // Going from 3 to 4 keeps "greater than 2" true, yet Bump starts over and its time falls back to
  // dt; setting 4 a second time lets it run on to 2 * dt. Stop has length 0 and still counts time,
  // as the first row shows.
  const Step steps[] = {
      {0, "Stop", dt},     {1, "Idle", dt}, {1, "Idle", 2 * dt},  // the same value again: no restart
      {2, "Open", dt},     {0, "Stop", dt}, {3, "Bump", dt},
      {4, "Bump", dt},  // a new value that still holds re-enters
      {4, "Bump", 2 * dt},
  };
  for (const Step& s : steps) {
    animator.setInteger("state", s.value);
    frames(1, dt);
    EXPECT_EQ(animator.currentState(), s.state) << "state=" << s.value;
    EXPECT_FLOAT_EQ(animator.stateTime(), s.time) << "state=" << s.value;
    // Taking a transition does not use up the value: it reads back as it was set.
    EXPECT_EQ(animator.getInteger("state"), s.value);
  }
}

// The transition has an empty parameter and exitTime set, so only the end of the state can trigger
// it.
TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheState) {
  fb::Animator& animator = animated("Coin", [](fb::SceneObject&, fb::Animator& an) {
    an.states = {
        state("CoinPickUp", 0.5f, false, {track(AnimProperty::Scale, "", {{0, v3(1, 1, 1)}, {0.5f, v3(2, 2, 2)}})}),
        state("Gone", 1)};
    an.transitions = {transition("CoinPickUp", "Gone", "", AnimCondition::IfTrue, 0, true)};
  });
  // Two frames reach 0.5 s, the exact end. The last pose is written and the state kept for that
  // frame; the switch comes with the next one, so the final key is shown before the animator moves
  // on.
  frames(2, 0.25);
  EXPECT_EQ(animator.currentState(), "CoinPickUp");
  expectNear(animator.object().localScale(), Vec3(2), "end of pick-up");
  frames(1, 0.25);
  EXPECT_EQ(animator.currentState(), "Gone");
  // Gone has no tracks, and entering it does not reset what the earlier state wrote: the scale
  // stays 2.
  expectNear(animator.object().localScale(), Vec3(2), "left as the pick-up ended");
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAtTimeZero) {
  fb::Animator& animator = animated("Target", [](fb::SceneObject&, fb::Animator& an) {
    an.states = {state("Idle", 0), state("CollectableScale", 0.5f, false,
                                         {track(AnimProperty::Scale, "", {{0, v3(1, 1, 1)}, {0.5f, v3(3, 3, 3)}})})};
  });
  // With no default state given, the first in the list is entered; play then switches at once,
  // without waiting for a frame.
  EXPECT_EQ(animator.currentState(), "Idle");
  animator.play("CollectableScale");
  EXPECT_EQ(animator.currentState(), "CollectableScale");
  EXPECT_EQ(animator.stateTime(), 0.0f);
  frames(1, 0.25);
  expectNear(animator.object().localScale(), Vec3(2), "halfway");
  // Played again while playing: starts over, as each arriving coin expects.
  animator.play("CollectableScale");
  // From time zero again, 0.125 s is a quarter of the 0.5 s state, so the scale is 1 + 2 * 0.25 =
  // 1.5. Had play gone on from 0.25 s, it would be 2.5.
  frames(1, 0.125);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.125f);
  expectNear(animator.object().localScale(), Vec3(1.5f), "restarted");

  // An unknown name leaves the current state alone and logs one error that names the object and
  // the scene.
  animator.play("NoSuchState");
  EXPECT_EQ(animator.currentState(), "CollectableScale");
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("Animator on \"Target\" in scene \"Empty\": no state \"NoSuchState\""),
            std::string::npos)
      << log.errors()[0];
}

TEST_F(AnimatorTest, DefaultStateIsEnteredAtCreation) {
  // Pairs of the given default state and the one entered: an empty name falls back to the first
  // state in the list.
  const std::pair<const char*, const char*> cases[] = {{"B", "B"}, {"", "A"}};
  for (const auto& [given, entered] : cases) {
    fb::Animator& animator = animated("Any", [&](fb::SceneObject&, fb::Animator& an) {
      an.states = {state("A", 1), state("B", 1)};
      an.defaultState = given;
    });
    EXPECT_EQ(animator.currentState(), entered) << "defaultState=\"" << given << "\"";
    EXPECT_EQ(animator.stateTime(), 0.0f);
  }
}

// Reading an unknown parameter gives false or 0, and using one that the data never declared is no
// error.
TEST_F(AnimatorTest, MissingParametersComeIntoBeing) {
  fb::Animator& animator = animated("Dude", [](fb::SceneObject&, fb::Animator& an) { an.states = {state("Run", 1)}; });
  EXPECT_FALSE(animator.getBool("win"));
  EXPECT_EQ(animator.getInteger("state"), 0);
  animator.setBool("win", true);
  animator.setInteger("state", 2);
  EXPECT_TRUE(animator.getBool("win"));
  EXPECT_EQ(animator.getInteger("state"), 2);
  // Two entries after several calls on two names: each name is listed once, in the order of first
  // use, and typed by the calls that used it.
  ASSERT_EQ(animator.parameters.size(), 2u);
  EXPECT_FALSE(animator.parameters[0].isInteger);
  EXPECT_TRUE(animator.parameters[1].isInteger);
  frames(1, 0.1);
  EXPECT_EQ(animator.currentState(), "Run");
  EXPECT_TRUE(log.errors().empty());
}

// Time spent frozen is lost and not caught up afterwards. The three ways of freezing must act
// alike, including hiding a parent while the object's own active flag stays on.
TEST_F(AnimatorTest, SwitchedOffOrHiddenAnimatorStaysFrozen) {
  enum class Freeze { SwitchOff, HideObject, HideParent };
  for (Freeze how : {Freeze::SwitchOff, Freeze::HideObject, Freeze::HideParent}) {
    fb::SceneObject& holder = scene_.createObject("Holder");
    fb::SceneObject& o = scene_.createObject("Mover", &holder);
    fb::Animator& animator = *o.addComponent<fb::Animator>();
    // Filled by hand and not through animated(), because this object needs a holder above it that
    // can be hidden.
    animator.states = {
        state("Move", 2, false, {track(AnimProperty::Position, "", {{0, v3(0, 0, 0)}, {2, v3(8, 0, 0)}})})};
    scene_.bringToLife(holder);
    auto freeze = [&](bool frozen) {
      if (how == Freeze::SwitchOff) animator.setEnabled(!frozen);
      if (how == Freeze::HideObject) o.setActive(!frozen);
      if (how == Freeze::HideParent) holder.setActive(!frozen);
    };
    const int way = static_cast<int>(how);
    frames(1, 0.25);
    freeze(true);
    // These 0.75 s must leave no trace. The state moves 8 units in 2 s, so x stays at 1 for the
    // 0.25 s played before, and reaches 2 after the next 0.25 s.
    frames(3, 0.25);
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.25f) << "way " << way;
    EXPECT_FLOAT_EQ(o.localPosition().x, 1.0f) << "way " << way;
    freeze(false);
    frames(1, 0.25);
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f) << "way " << way;
    EXPECT_FLOAT_EQ(o.localPosition().x, 2.0f) << "way " << way;
    scene_.destroyNow(holder);
  }
  // Each pass destroyed its holder, and with it the animator below: the system may not keep count
  // of animators that are gone.
  EXPECT_EQ(engine->system<fb::AnimationSystem>()->animatorCount(), 0u);
}

// Game code running in onUpdate sees the pose of the frame before, and whatever an animated
// property is set to there is overwritten when the animators advance afterwards.
TEST_F(AnimatorTest, AdvancesAfterThePerFrameCalls) {
  Probe* probe = nullptr;
  fb::Animator& animator = animated("Mover", [&](fb::SceneObject& o, fb::Animator& an) {
    an.states = {state("Move", 1, false, {track(AnimProperty::Position, "", {{0, v3(0, 0, 0)}, {1, v3(4, 0, 0)}})})};
    probe = o.addComponent<Probe>();
    probe->animator = &an;
  });
  frames(3, 0.25);
  // Each per-frame call sees what the previous frame's advance wrote.
  EXPECT_EQ(probe->seenX, (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_EQ(probe->seenTime, (std::vector<float>{0.0f, 0.25f, 0.5f}));
  // The probe's last reading was 2, but the object stands at 3 once the third frame is over, the
  // advance having come after the call.
  EXPECT_FLOAT_EQ(animator.object().localPosition().x, 3.0f);
}

// Inline data goes through the same kind of check as a file, and a fault in it ends the run when
// the object comes to life, before any frame. The message names the object and the scene where a
// file's fault would name the file.
TEST_F(AnimatorTest, FaultsInInlineDataAreReported) {
  animated("Panel", [](fb::SceneObject&, fb::Animator& an) {
    an.states = {state("Shown", 0)};
    an.transitions = {transition("", "FadeOut", "hide", AnimCondition::IfTrue)};
  });
  EXPECT_EQ(engine->fatalError(),
            "Animator on \"Panel\" in scene \"Empty\": transitions[0].to: unknown state \"FadeOut\"");
}

TEST_F(AnimatorTest, MissingTrackTargetIsLoggedOnceAndSkipped) {
  fb::Animator& animator = animated("Dude", [](fb::SceneObject&, fb::Animator& an) {
    // The first track aims at a child that was never created, the second at the animator's own
    // object. Win is the first state, so it is entered at creation.
    an.states = {state("Win", 1, false,
                       {track(AnimProperty::Scale, "Model/Arm", {{0, v3(2, 2, 2)}}),
                        track(AnimProperty::Position, "", {{0, v3(0, 1, 0)}})}),
                 state("Idle", 1)};
  });
  frames(1, 0.1);
  animator.play("Idle");
  // Enters Win a second time. The missing child would be met again here, but the log must still
  // hold a single error.
  animator.play("Win");
  frames(1, 0.1);
  expectNear(animator.object().localPosition(), Vec3(0, 1, 0), "the other track still plays");
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(log.errors()[0], "Animator on \"Dude\" in scene \"Empty\": state \"Win\" track 0: no child \"Model/Arm\"");
}

// The template is filled once and copied twice. Each copy keeps its own state time and writes to
// its own transform.
TEST_F(AnimatorTest, TemplateCopiesAnimateOnTheirOwn) {
  fb::SceneObject& original = engine->templates().createObject("CoinTemplate");
  fb::Animator& source = *original.addComponent<fb::Animator>();
  source.states = {state("Spin", 1, true, {track(AnimProperty::Position, "", {{0, v3(0, 0, 0)}, {1, v3(1, 0, 0)}})})};
  fb::SceneObject* first = scene_.instantiate(original, Vec3(0), fb::identityRotation());
  frames(1, 0.25);
  // Created one frame after the first copy, so it runs 0.25 s behind: 0.25 against 0.5 at the end.
  // The template, which is not in the scene, stays at 0.
  fb::SceneObject* second = scene_.instantiate(original, Vec3(0), fb::identityRotation());
  frames(1, 0.25);
  EXPECT_FLOAT_EQ(first->localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(second->localPosition().x, 0.25f);
  EXPECT_EQ(original.localPosition().x, 0.0f);
}

}  // namespace
