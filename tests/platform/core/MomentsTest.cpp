#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/loop/EngineSystem.h"

namespace {

using coretest::addProbe;
using coretest::kFrame;
using coretest::lifecycleOnly;
using coretest::makeEngine;
using coretest::momentLog;
using coretest::Probe;
using coretest::takeLog;
using Lines = std::vector<std::string>;

Probe& probeOn(fb::Scene& scene, const char* objectName) {
  fb::SceneObject* o = scene.find(objectName, true);
  EXPECT_NE(o, nullptr) << objectName;
  return *o->getComponent<Probe>();
}

// Marks the start of each frame in the log, so a test can see which frame a call fell in.
void framesWithMarks(fb::Engine& engine, int n, double dt = kFrame) {
  // The mark is written before the frame runs, so the lines between "frame:2" and the next mark
  // belong to frame 2.
  for (int i = 0; i < n; ++i) {
    momentLog().push_back("frame:" + std::to_string(engine.frameIndex()));
    engine.frame(dt);
  }
}

// The lines of one probe, with the frame marks kept.
Lines linesOf(const Lines& log, const std::string& label) {
  Lines out;
  for (const std::string& line : log)
    if (line.rfind(label + ":", 0) == 0 || line.rfind("frame:", 0) == 0) out.push_back(line);
  while (!out.empty() && out.back().rfind("frame:", 0) == 0) out.pop_back();
  // Trailing marks are gone by now, so a probe that fell silent gives the same list however many
  // frames ran after its last line.
  return out;
}

// Writes a line from each of its hooks, so the log shows where a system's turn falls among the
// probes' own calls.
class FrameSystem : public fb::EngineSystem {
 public:
  void afterInput(fb::Engine&) override { momentLog().push_back("sys:input"); }
  void physicsStep(fb::Engine&, float) override { momentLog().push_back("sys:physics"); }
  void afterUpdate(fb::Engine&) override { momentLog().push_back("sys:afterUpdate"); }
  void afterLateUpdate(fb::Engine&) override { momentLog().push_back("sys:afterLate"); }
};

// Has no end of its own and runs until the engine drops it. The first line is written inside
// startRoutine, later ones once a frame. It holds the probe by reference, so the probe must live
// as long as the routine.
fb::Routine everyFrame(Probe& p) {
  for (;;) {
    momentLog().push_back(p.label + ":routine");
    co_await fb::NextFrame{};
  }
}

TEST(Moments, SceneLoadCreatesEverythingBeforeAnyStartAndSkipsHiddenAndSwitchedOff) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("First")) << engine->fatalError();
  // C is hidden (no calls at all); D is switched off (created, never shown).
  EXPECT_EQ(takeLog(), (Lines{"A:create", "B:create", "D:create", "A:show", "B:show"}));

  // No fixed lines yet: a single frame of 1/60 s is shorter than a physics step.
  engine->frame(kFrame);
  EXPECT_EQ(takeLog(), (Lines{"A:start", "B:start", "A:update", "B:update", "A:late", "B:late"}));
  engine->frame(kFrame);  // 2/60 s of game time: the first physics step lands here
  EXPECT_EQ(takeLog(), (Lines{"A:fixed", "B:fixed", "A:update", "B:update", "A:late", "B:late"}));
}

TEST(Moments, FrameRunsInputPhysicsUpdateRoutinesLateInThatOrder) {
  auto engine = makeEngine();
  engine->addSystem(std::make_unique<FrameSystem>());
  fb::Scene& scene = engine->startEmptyScene();
  Probe& a = addProbe(scene, "A");
  a.when("start", [](Probe& p) { p.startRoutine(everyFrame(p)); });
  engine->frame(0.02);
  takeLog();

  engine->frame(0.02);
  EXPECT_EQ(takeLog(), (Lines{"sys:input", "A:fixed", "sys:physics", "A:update", "sys:afterUpdate", "A:routine",
                              "A:late", "sys:afterLate"}));
  // A long frame catches up with several physics steps before the per-frame calls.
  engine->frame(0.05);
  EXPECT_EQ(takeLog(), (Lines{"sys:input", "A:fixed", "sys:physics", "A:fixed", "sys:physics", "A:update",
                              "sys:afterUpdate", "A:routine", "A:late", "sys:afterLate"}));
}

TEST(Moments, FirstPhysicsStepOfANewComponentComesAfterItsStart) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("First"));
  takeLog();
  // A frame long enough for a physics step before the per-frame calls.
  engine->frame(0.02);
  const Lines log = takeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "A:start") << "a per-step call reached a component before its first-active call";
}

TEST(Moments, ShowingAndHidingAnObjectAndSwitchingAComponent) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("First"));
  fb::Scene& scene = engine->scene();
  engine->frame(kFrame);
  takeLog();

  // C was hidden during the load and so was never created. Showing it gives create and show at
  // once, while start waits for the next frame.
  fb::SceneObject& c = *scene.find("C", true);
  c.setActive(true);
  EXPECT_EQ(takeLog(), (Lines{"C:create", "C:show"}));
  engine->frame(kFrame);
  EXPECT_EQ(lifecycleOnly(linesOf(takeLog(), "C")), (Lines{"C:start"}));
  c.setActive(false);
  engine->frame(kFrame);
  EXPECT_EQ(linesOf(takeLog(), "C"), (Lines{"C:hide"})) << "a hidden object gets no per-frame calls";
  c.setActive(true);
  engine->frame(kFrame);
  EXPECT_EQ(lifecycleOnly(linesOf(takeLog(), "C")), (Lines{"C:show"})) << "creation and start run once only";

  // Hiding a parent hides its children; showing it shows them again.
  fb::SceneObject& a = *scene.find("A");
  a.setActive(false);
  EXPECT_EQ(takeLog(), (Lines{"A:hide", "B:hide"}));
  // Hiding A leaves B's own flag set, which is why showing A alone is enough to bring B back.
  EXPECT_FALSE(scene.find("B", true)->activeInHierarchy());
  EXPECT_TRUE(scene.find("B", true)->activeSelf());
  a.setActive(true);
  EXPECT_EQ(takeLog(), (Lines{"A:show", "B:show"}));

  // D was created with the scene but switched off, so enabling it gives show without a second
  // create.
  Probe& d = probeOn(scene, "D");
  d.setEnabled(true);
  EXPECT_EQ(takeLog(), (Lines{"D:show"}));
  engine->frame(kFrame);
  EXPECT_EQ(lifecycleOnly(linesOf(takeLog(), "D")), (Lines{"D:start"}));
  d.setEnabled(false);
  engine->frame(kFrame);
  EXPECT_EQ(linesOf(takeLog(), "D"), (Lines{"D:hide"}));
  EXPECT_FALSE(d.isActiveAndEnabled());
}

// Whatever moment a component is spawned in, its first-active call comes before any of its
// per-frame or per-step calls, and it joins the walks no earlier than that.
TEST(Moments, SpawnedComponentStartsBeforeItsFirstCallWhateverMomentSpawnedIt) {
  const Lines spawnedInPhysics = {"N:create", "N:show",  "N:start",  "N:update", "N:late",  //
                                  "frame:2",  "N:fixed", "N:update", "N:late",              //
                                  "frame:3",  "N:fixed", "N:update", "N:late"};
  const Lines spawnedLater = {"N:create", "N:show", "frame:2", "N:start",  //
                              "N:update", "N:late", "frame:3", "N:fixed",  //
                              "N:update", "N:late"};
  struct Case {
    const char* moment;
    const Lines& expected;  // the spawned probe's lines from its creation on
  };
  const Case cases[] = {
      {"fixed", spawnedInPhysics}, {"start", spawnedLater}, {"update", spawnedLater},
      {"routine", spawnedLater},   {"late", spawnedLater},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    const std::string moment = c.moment;
    auto engine = makeEngine();
    fb::Scene& scene = engine->startEmptyScene();
    // Every spawn lands in frame 1: A has started by then, except where its start spawns.
    Probe* a = moment == "start" ? nullptr : &addProbe(scene, "A");
    framesWithMarks(*engine, 1, 0.02);
    if (!a) a = &addProbe(scene, "A");
    auto spawn = [&scene](Probe&) { addProbe(scene, "N"); };
    if (moment == "routine") {
      a->startRoutine([](Probe& self, auto act) -> fb::Routine {
        co_await fb::NextFrame{};
        act(self);
      }(*a, spawn));
    } else {
      a->when(moment, spawn);
    }
    takeLog();
    framesWithMarks(*engine, 3, 0.02);  // frames 1 to 3, one physics step each
    Lines got = linesOf(takeLog(), "N");
    while (!got.empty() && got.front().rfind("frame:", 0) == 0) got.erase(got.begin());
    EXPECT_EQ(got, c.expected);
  }
}

TEST(Moments, DestroyAtTheEndOfTheFrameOrAtOnce) {
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    auto engine = makeEngine();
    fb::Scene& scene = engine->startEmptyScene();
    Probe& a = addProbe(scene, "A");
    addProbe(scene, "B");
    engine->frame(kFrame);
    takeLog();
    a.when("update", [now](Probe& p) {
      fb::SceneObject& b = *p.scene().find("B");
      if (now)
        p.scene().destroyNow(b);
      else
        p.scene().destroy(b);
    });
    engine->frame(kFrame);
    const Lines expected =
        now ? Lines{"A:fixed", "B:fixed", "A:update", "B:hide", "B:destroy", "A:late"}
            : Lines{"A:fixed", "B:fixed", "A:update", "B:update", "A:late", "B:late", "B:hide", "B:destroy"};
    EXPECT_EQ(takeLog(), expected);
    engine->frame(kFrame);
    EXPECT_EQ(takeLog(), (Lines{"A:fixed", "A:update", "A:late"}));
    EXPECT_EQ(scene.find("B", true), nullptr);
  }
}

TEST(Moments, SceneLoadReplacesTheSceneAfterTheFrameAndQuitReachesTheNewOne) {
  auto engine = makeEngine();
  coretest::TempDir dir;
  ASSERT_TRUE(engine->trace().open(dir.file("trace.jsonl")));
  ASSERT_TRUE(engine->startWithScene("First"));
  Probe& a = probeOn(engine->scene(), "A");
  a.when("start", [](Probe& p) { p.startRoutine(everyFrame(p)); });
  engine->frame(kFrame);
  a.when("update", [](Probe& p) { p.engine().loadScene("Second"); });
  takeLog();

  engine->frame(kFrame);
  EXPECT_EQ(lifecycleOnly(takeLog()),
            (Lines{"A:routine", "A:hide", "B:hide", "A:destroy", "B:destroy", "D:destroy", "S:create", "S:show"}))
      << "the old scene finishes its frame, then goes, then the new one is created";
  EXPECT_EQ(engine->scene().name(), "Second");
  EXPECT_EQ(engine->scene().buildIndex(), 1);

  engine->frame(kFrame);
  EXPECT_EQ(takeLog(), (Lines{"S:start", "S:update", "S:late"})) << "the old scene's routines are gone";
  EXPECT_EQ(engine->frameIndex(), 3) << "frames keep counting across a load";

  engine->quit();
  engine->frame(kFrame);
  engine->frame(kFrame);
  EXPECT_EQ(lifecycleOnly(takeLog()), (Lines{"S:quit"}));

  engine->trace().close();
  const std::string trace = coretest::readFile(dir.file("trace.jsonl"));
  EXPECT_NE(trace.find(R"({"frame":0,"t":0,"type":"scene","name":"First"})"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"({"frame":1,"t":0.016667,"type":"scene","name":"Second"})"), std::string::npos) << trace;
}

TEST(Moments, BackgroundLoadHoldsAtNineTenthsUntilAllowedAndCompletesAfterTheSwitch) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("First"));
  engine->frame(kFrame);
  // Build index 1 is "Second", the scene the switch must end in.
  fb::AsyncSceneLoad& load = engine->loadSceneAsync(1);
  EXPECT_EQ(load.progress(), 0.0f);
  EXPECT_FALSE(load.isDone());
  for (int i = 0; i < 3; ++i) {
    engine->frame(kFrame);
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_FALSE(load.isDone());
    EXPECT_EQ(engine->scene().name(), "First") << "the switch is held back";
  }
  takeLog();
  load.allowSceneActivation = true;
  EXPECT_FALSE(load.isDone()) << "allowing the switch does not complete the load by itself";
  // The switch takes place within this frame; the load object can still be read afterwards and now
  // reports 1.0.
  engine->frame(kFrame);
  EXPECT_EQ(engine->scene().name(), "Second");
  EXPECT_TRUE(load.isDone());
  EXPECT_FLOAT_EQ(load.progress(), 1.0f);
  EXPECT_EQ(lifecycleOnly(takeLog()).back(), "S:show");
}

// An engine that builds a background load's templates ahead, one a frame (the least slice).
std::unique_ptr<fb::Engine> makeSlicingEngine() {
  fb::EngineConfig cfg = coretest::fixtureConfig();
  cfg.templateSliceSeconds = 1e-9;
  auto engine = std::make_unique<fb::Engine>(cfg);
  coretest::registerTestTypes(engine->types());
  momentLog().clear();
  return engine;
}

// Every object of the scene with its parent's name and its place, in build order.
void describe(const fb::SceneObject& object, const std::string& parent, Lines& out) {
  const fb::Vec3 at = object.localPosition();
  out.push_back(parent + "/" + object.name() + " " + std::to_string(at.x) + "," + std::to_string(at.z));
  for (const fb::SceneObject* child : object.children()) describe(*child, object.name(), out);
}

Lines describe(const fb::Scene& scene) {
  Lines out;
  for (const fb::SceneObject* root : scene.roots()) describe(*root, "", out);
  return out;
}

// The scene names two templates (one twice, each naming more): the load builds them a frame
// each, its progress rising to 0.9 with the last, and the scene it switches to is the one a
// load without slices builds.
TEST(Moments, BackgroundLoadBuildsTheScenesTemplatesAheadAndSwitchesToTheSameScene) {
  Lines whole;
  {
    auto engine = makeEngine();
    engine->setBuildList({"First", "Armoury"});
    ASSERT_TRUE(engine->startWithScene("Armoury")) << engine->fatalError();
    whole = describe(engine->scene());
  }
  auto engine = makeSlicingEngine();
  engine->setBuildList({"First", "Armoury"});
  ASSERT_TRUE(engine->startWithScene("First"));
  engine->frame(kFrame);
  fb::AsyncSceneLoad& load = engine->loadSceneAsync(1);
  EXPECT_EQ(load.progress(), 0.0f);
  const float expected[] = {0.6f, 0.9f, 0.9f};
  for (float progress : expected) {
    engine->frame(kFrame);
    EXPECT_FLOAT_EQ(load.progress(), progress);
    EXPECT_EQ(engine->scene().name(), "First") << "the switch is held back";
  }
  load.allowSceneActivation = true;
  engine->frame(kFrame);
  ASSERT_EQ(engine->scene().name(), "Armoury") << engine->fatalError();
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(describe(engine->scene()), whole);
}

// A template that cannot be built ahead stops the run at the switch as it does without
// slices: on the line naming the place in the scene that asks for it.
TEST(Moments, BackgroundLoadOfATemplateThatFailsStopsTheRunAsWithoutSlices) {
  auto stopsWith = [](std::unique_ptr<fb::Engine> engine) {
    engine->setBuildList({"First", "MissingTemplate"});
    EXPECT_TRUE(engine->startWithScene("First"));
    fb::AsyncSceneLoad& load = engine->loadSceneAsync(1);
    load.allowSceneActivation = true;
    coretest::runFrames(*engine, 3);
    return engine->fatalError();
  };
  const std::string whole = stopsWith(makeEngine());
  EXPECT_EQ(whole,
            "data/scenes/MissingTemplate.json: objects[0].components[0].part.template: data/templates/nowhere.json: "
            "cannot open the file");
  EXPECT_EQ(stopsWith(makeSlicingEngine()), whole);
}

TEST(Moments, BackgroundLoadOfAMissingBuildIndexNeverSwitchesAndStopsTheRun) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("Second"));
  fb::AsyncSceneLoad& load = engine->loadSceneAsync(2);
  load.allowSceneActivation = true;
  coretest::runFrames(*engine, 3);
  EXPECT_FALSE(load.isDone());
  EXPECT_EQ(engine->scene().name(), "Second");
  EXPECT_EQ(engine->fatalError().rfind("data/build.json: no scene at build index 2", 0), 0u) << engine->fatalError();
}

}  // namespace
