/*
 * Checks how controller JSON becomes an animator's states, parameters and transitions, first from
 * text alone and then through a running engine. The text tests call parseText directly, comparing
 * the parsed fields or the exact fault message. The engine tests read the fixtures folder through
 * AnimationSystem: one loads a scene whose animators name a shared file or carry inline data, the
 * other gives an animator a bad path and expects the run to end with that fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimationData.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/LogRecorder.h"

namespace {

// Points the data root at the fixtures beside this test, so scene and controller paths resolve
// there and not in the game's data. The path is joined by literal concatenation, so
// FROSTBEAM_TEST_DIR has to be a string literal.
fb::EngineConfig fixtureConfig() {
  fb::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.dataRoot = FROSTBEAM_TEST_DIR "/platform/anim/fixtures";
  return cfg;
}

// The JSON leaves some fields out on purpose: the second track has no target and the transition
// has no "from", and the parse must still succeed. The path passed to parseText is a label for
// messages here; the content comes from the string.
TEST(AnimationDataTest, ReadsAControllerFile) {
  const std::string text = R"({
    "parameters": [ { "name": "state", "isInteger": true, "defaultValue": 1 } ],
    "states": [ { "name": "Idle", "length": 2, "loop": true, "tracks": [
      { "target": "Lid", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [-30, 0, 0] } ] },
      { "property": "Scale", "keys": [ { "time": 0.5, "value": 1.5 } ] } ] } ],
    "transitions": [ { "to": "Idle", "parameter": "state", "condition": "Equals", "value": 1, "exitTime": true } ],
    "defaultState": "Idle" })";
  fb::AnimatorController c;
  std::string error;
  ASSERT_TRUE(fb::AnimationData::parseText(text, "data/animations/Chest.json", c, error)) << error;
  ASSERT_EQ(c.parameters.size(), 1u);
  EXPECT_TRUE(c.parameters[0].isInteger);
  EXPECT_EQ(c.parameters[0].defaultValue, 1);
  ASSERT_EQ(c.states.size(), 1u);
  const fb::AnimState& idle = c.states[0];
  EXPECT_TRUE(idle.loop);
  EXPECT_EQ(idle.length, 2.0f);
  ASSERT_EQ(idle.tracks.size(), 2u);
  EXPECT_EQ(idle.tracks[0].target, "Lid");
  EXPECT_EQ(idle.tracks[0].property, fb::AnimProperty::Rotation);
  // Three numbers fill r, g and b while the fourth component becomes 1, so the rotation [-30, 0,
  // 0] is stored as Color(-30, 0, 0, 1).
  EXPECT_EQ(idle.tracks[0].keys[1].value, fb::Color(-30, 0, 0, 1));
  // A single number stands for every component: a uniform scale, an alpha.
  EXPECT_EQ(idle.tracks[1].keys[0].value, fb::Color(1.5f));
  ASSERT_EQ(c.transitions.size(), 1u);
  // A left-out "from" reads as the empty name, which an animator takes as a transition from
  // whichever state it is in.
  EXPECT_EQ(c.transitions[0].from, "");
  EXPECT_EQ(c.transitions[0].condition, fb::AnimCondition::Equals);
  EXPECT_TRUE(c.transitions[0].exitTime);
  EXPECT_EQ(c.defaultState, "Idle");
}

// Pins the whole message of each fault, so a change of wording in the parser has to be made here
// too. Broken JSON is placed by line and column; well-formed JSON with wrong content is placed by
// its path of keys and indices, such as states[0].tracks[0].keys[1].time.
TEST(AnimationDataTest, RefusesFaultyFilesWithTheirPlace) {
  // Columns count from 1: the first text is 12 characters long, so its missing value is reported
  // at column 13. The two oversized lengths fail at different stages: 1e999 does not even fit a
  // double and is refused while the number is read, with a column, whereas 1e300 is a valid double
  // beyond the float range and is refused by the field check, with a path.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": [)", "F.json: line 1, column 13: malformed JSON: expected a value, got the end of the file"},
      {R"({"states": [{"name": "A", "length": 1e999}]})", "F.json: line 1, column 37: number out of range"},
      {R"({"states": [{"name": "A", "length": 1e300}]})",
       "F.json: states[0].length: expected a number from -3.4e38 to 3.4e38"},
      {R"([])", "F.json: expected an object with parameters, states, transitions, defaultState"},
      {R"({"clips": []})", "F.json: clips: unknown key (expected parameters, states, transitions, defaultState)"},
      {R"({"states": [{"name": "A", "speed": 2}]})", "F.json: states[0].speed: unknown field"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "Wobble", "keys": [{"time": 0, "value": 1}]}]}]})",
       "F.json: states[0].tracks[0].property: expected one of Alpha, Scale, Position, Rotation, Color"},
      {R"({"states": [{"name": "A", "tracks": [{"keys": [{"time": 0, "value": [1, 2]}]}]}]})",
       "F.json: states[0].tracks[0].keys[0].value: expected a number or an array of 3 or 4 numbers"},
      {R"({"states": [{"name": "A", "tracks": [{"keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}]}]})",
       "F.json: states[0].tracks[0].keys[1].time: expected a time not before the previous key's"},
      {R"({"states": [{"name": "A", "tracks": [{"keys": []}]}]})",
       "F.json: states[0].tracks[0].keys: expected at least one key"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "F.json: states[1].name: a second state named \"A\""},
      {R"({"states": [{"name": "A", "loop": true, "length": 0}]})",
       "F.json: states[0].length: a looping state needs a length above 0"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A", "parameter": "p"}]})",
       "F.json: transitions[0].from: unknown state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
       "F.json: transitions[0].parameter: expected a parameter name (or \"exitTime\": true)"},
      {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "F.json: defaultState: unknown state \"Z\""},
      {R"({"parameters": [{"name": "p", "defaultValue": 0.5}]})",
       "F.json: parameters[0].defaultValue: expected a whole number"},
  };
  for (const auto& [text, expected] : cases) {
    // A fresh controller and error string for each case, so nothing left by one faulty text can
    // reach the next.
    fb::AnimatorController c;
    std::string error;
    EXPECT_FALSE(fb::AnimationData::parseText(text, "F.json", c, error)) << text;
    EXPECT_EQ(error, expected) << text;
  }
}

// Covers the ways a scene gives an animator its controller: a file shared by two coins, a file
// with an inline default state on top, and one written wholly in the scene.
TEST(AnimationDataTest, SceneAnimatorsShareAControllerFile) {
  fb::Engine engine(fixtureConfig());
  ASSERT_TRUE(engine.startWithScene("Test")) << engine.fatalError();
  ASSERT_EQ(engine.fatalError(), "");
  fb::Scene& scene = engine.scene();
  auto* coin1 = scene.find("Coin1")->getComponent<fb::Animator>();
  auto* coin2 = scene.find("Coin2")->getComponent<fb::Animator>();
  EXPECT_EQ(coin1->currentState(), "Rest");
  EXPECT_EQ(coin1->states.size(), 3u);
  // The inline default state wins over the file's.
  EXPECT_EQ(coin2->currentState(), "Spin");
  auto& system = *engine.system<fb::AnimationSystem>();
  // Asking for the same path again must give the same pointer: the system keeps one controller per
  // file and does not parse it anew for every animator.
  const fb::AnimatorController* shared = system.controller(engine, "animations/Coin.json");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(system.controller(engine, "animations/Coin.json"), shared);

  // The coin's animator waits switched off until it is picked up.
  fb::SceneObject& coin = coin1->object();
  // A whole frame passes while the animator is off, and its state time must not move; the pick-up
  // below therefore starts from zero.
  engine.frame(0.25);
  EXPECT_EQ(coin1->stateTime(), 0.0f);
  // Switching on comes before the frame, as a disabled animator does not advance. After 0.25 s the
  // object itself has grown to 1.5 and its child "Body" has faded to half, so one state drives
  // both.
  coin1->setEnabled(true);
  coin1->play("CoinPickUp");
  engine.frame(0.25);
  EXPECT_FLOAT_EQ(coin.localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(coin.findChild("Body")->getComponent<fb::MeshRenderer>()->material.color.a, 0.5f);
  EXPECT_FLOAT_EQ(coin.findChild("Body")->getComponent<fb::MeshRenderer>()->material.color.g, 0.8f);

  // An inline controller: the panel's fade written in the scene itself.
  auto* panel = scene.find("HomePanel")->getComponent<fb::Animator>();
  panel->play("FadeOut");
  engine.frame(0.75);
  EXPECT_FLOAT_EQ(scene.find("HomePanel")->getComponent<fb::MeshRenderer>()->material.color.a, 0.25f);
  EXPECT_EQ(engine.fatalError(), "");
}

// A controller that cannot be loaded is fatal, unlike a missing track target or an unknown state
// name given to play, which are logged while the run goes on.
TEST(AnimationDataTest, FaultyOrMissingControllerFilesStopTheRun) {
  // Messages name the file as "data/" plus the controller path, even though the root is the
  // fixtures folder. The last case is refused for leaving the data folder, with a message
  // different from that of a file that cannot be opened.
  const std::pair<const char*, const char*> cases[] = {
      {"animations/Broken.json",
       "data/animations/Broken.json: states[0].tracks[0].property: expected one of Alpha, Scale, Position, Rotation, "
       "Color"},
      {"animations/Missing.json", "data/animations/Missing.json: cannot open the file"},
      {"../scenes/Test.json", "data/../scenes/Test.json: expected a path inside the data folder"},
  };
  for (const auto& [path, expected] : cases) {
    // Each case needs its own engine, since the fatal error ends the run of the one before.
    fb::Engine engine(fixtureConfig());
    fb::Scene& scene = engine.startEmptyScene();
    fb::SceneObject& o = scene.createObject("Coin");
    fb::Animator& animator = *o.addComponent<fb::Animator>();
    // The path is set before bringToLife, because that call loads the controller: the fault is
    // already there before a single frame has run.
    animator.controller = path;
    // Attached before the object comes to life, so that a line logged during loading would be
    // counted.
    testsupport::LogRecorder log(engine.log());
    scene.bringToLife(o);
    EXPECT_EQ(engine.fatalError(), expected);
    EXPECT_EQ(log.lines.size(), 0u) << "the run's end prints the fault; logging it too said it twice";
    // The run is over, but the frame it finishes must not trip over the empty animator.
    animator.setBool("spin", true);
    engine.frame(0.1);
    // The empty name means that no state was entered; setBool and a frame on such an animator have
    // to leave it so.
    EXPECT_EQ(animator.currentState(), "");
  }
}

}  // namespace
