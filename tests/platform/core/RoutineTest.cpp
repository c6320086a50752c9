#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/object/SceneLoop.h"
#include "support/LogRecorder.h"

namespace {

using coretest::addProbe;
using coretest::kFrame;
using coretest::makeEngine;
using coretest::Probe;
using coretest::runFrames;

constexpr int64_t kNever = -1;

fb::Routine waitSeconds(fb::Engine& engine, double seconds, int64_t& resumedAt) {
  co_await fb::Wait{seconds};
  resumedAt = engine.frameIndex();
}

fb::Routine waitFrame(fb::Engine& engine, int64_t& resumedAt) {
  co_await fb::NextFrame{};
  resumedAt = engine.frameIndex();
}

fb::Routine countFrames(int& count) {
  for (;;) {
    ++count;
    co_await fb::NextFrame{};
  }
}

// Starts its wait as soon as it is shown, which for a loaded scene is during the load.
class Waiter : public fb::Component {
 public:
  double seconds = 0;
  int64_t shownAt = kNever;
  int64_t waitedUntil = kNever;
  int64_t nextFrameAt = kNever;
  void onShow() override {
    shownAt = scene().engine().frameIndex();
    startRoutine(waitSeconds(scene().engine(), seconds, waitedUntil));
    startRoutine(waitFrame(scene().engine(), nextFrameAt));
  }
};

std::unique_ptr<fb::Engine> engineWithWaiter() {
  auto engine = makeEngine();
  engine->types().add<Waiter>("Waiter").field("seconds", &Waiter::seconds);
  return engine;
}

TEST(Routines, AWaitResumesOnTheFirstFrameAtOrPastItsTime) {
  struct Case {
    double seconds;
    double dt;
    int64_t frame;  // started on frame 0, at 0 s
  };
  const Case cases[] = {
      {0, kFrame, 1},     // a wait of 0 still lasts until the next frame
      {-1, kFrame, 1},    // so does a negative one
      {0.01, kFrame, 1},  // shorter than a frame
      {0.05, kFrame, 3},  // exactly three frames, summed with rounding
      {1, kFrame, 60},    // the first frame at or past 1 s
      {1, 0.25, 4},
      {0.5, 0.1, 5},
      {0.55, 0.1, 6},
      // waits written as floats land where the written number says, not a float's rounding later
      {0.4f, kFrame, 24},
      {0.8f, kFrame, 48},
      {0.2f, kFrame, 12},
      {1.9f, kFrame, 114},
      {0.45f, kFrame, 27},
      {100.4f, kFrame, 6024},
      {0.1f, 0.1, 1},
      {0.7f, 0.1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("wait " + std::to_string(c.seconds) + " s at frames of " + std::to_string(c.dt) + " s");
    auto engine = makeEngine();
    Probe& p = addProbe(engine->startEmptyScene(), "A");
    int64_t resumedAt = kNever;
    p.when("start", [&](Probe& self) { self.startRoutine(waitSeconds(*engine, c.seconds, resumedAt)); });
    for (int i = 0; i < 10000 && resumedAt == kNever; ++i) engine->frame(c.dt);
    EXPECT_EQ(resumedAt, c.frame);
  }
}

TEST(Routines, OneFrameWaitAndTheFirstStepRunsAtOnce) {
  auto engine = makeEngine();
  Probe& p = addProbe(engine->startEmptyScene(), "A");
  runFrames(*engine, 2);
  int count = 0;
  fb::RoutineHandle h = p.startRoutine(countFrames(count));
  EXPECT_EQ(count, 1) << "the first step runs before startRoutine returns";
  EXPECT_TRUE(h.isRunning());
  runFrames(*engine, 3);
  EXPECT_EQ(count, 4) << "one step per frame";

  int64_t resumedAt = kNever;
  p.startRoutine(waitFrame(*engine, resumedAt));
  engine->frame(kFrame);
  EXPECT_EQ(resumedAt, 5);
}

TEST(Routines, AwaitingAnotherRoutineResumesInTheFrameItEnds) {
  auto engine = makeEngine();
  Probe& p = addProbe(engine->startEmptyScene(), "A");
  int64_t innerEnded = kNever;
  int64_t outerResumed = kNever;
  auto outer = [](fb::Engine& e, Probe& self, int64_t& innerEnd, int64_t& outerEnd) -> fb::Routine {
    fb::RoutineHandle inner = self.startRoutine(waitSeconds(e, 0.1, innerEnd));
    co_await inner;
    outerEnd = e.frameIndex();
    // An ended routine is awaited without waiting.
    co_await inner;
    EXPECT_EQ(e.frameIndex(), outerEnd);
  };
  p.startRoutine(outer(*engine, p, innerEnded, outerResumed));
  runFrames(*engine, 10);
  EXPECT_EQ(innerEnded, 6);
  EXPECT_EQ(outerResumed, 6);

  // A routine that never started (its object is hidden) is no reason to wait either.
  fb::SceneObject& hidden = engine->scene().createObject("Hidden");
  hidden.setActive(false);
  Probe* q = hidden.addComponent<Probe>();
  engine->scene().bringToLife(hidden);
  int64_t afterNothing = kNever;
  auto awaitNothing = [](fb::Engine& e, fb::RoutineHandle h, int64_t& at) -> fb::Routine {
    co_await h;
    at = e.frameIndex();
  };
  int neverCounted = 0;
  p.startRoutine(awaitNothing(*engine, q->startRoutine(countFrames(neverCounted)), afterNothing));
  EXPECT_EQ(afterNothing, engine->frameIndex());
  EXPECT_EQ(neverCounted, 0) << "a routine on a hidden object never runs";
}

TEST(Routines, DroppedWhenTheObjectIsHiddenOrDestroyedButNotWhenSwitchedOff) {
  struct Case {
    const char* what;
    void (*act)(Probe& p, fb::SceneObject& parent);
    int countAfter;  // 3 steps ran before; each further frame adds one while it runs
    bool keepsRunning;
  };
  const Case cases[] = {
      {"hide the object", [](Probe& p, fb::SceneObject&) { p.object().setActive(false); }, 3, false},
      {"hide its parent", [](Probe&, fb::SceneObject& parent) { parent.setActive(false); }, 3, false},
      {"destroy the object now", [](Probe& p, fb::SceneObject&) { p.scene().destroyNow(p.object()); }, 3, false},
      // Destroyed at the end of the next frame: it still runs in that frame.
      {"destroy the parent", [](Probe& p, fb::SceneObject& parent) { p.scene().destroy(parent); }, 4, false},
      {"destroy the component", [](Probe& p, fb::SceneObject&) { p.scene().destroy(p); }, 3, false},
      {"stop all routines", [](Probe& p, fb::SceneObject&) { p.stopAllRoutines(); }, 3, false},
      {"switch the component off", [](Probe& p, fb::SceneObject&) { p.setEnabled(false); }, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = makeEngine();
    fb::Scene& scene = engine->startEmptyScene();
    Probe& parentProbe = addProbe(scene, "Parent");
    Probe& p = addProbe(scene, "Child", &parentProbe.object());
    int count = 0;
    fb::RoutineHandle h = p.startRoutine(countFrames(count));
    runFrames(*engine, 2);
    ASSERT_EQ(count, 3);
    c.act(p, parentProbe.object());
    runFrames(*engine, 2);
    EXPECT_EQ(h.isRunning(), c.keepsRunning);
    EXPECT_EQ(count, c.countAfter);
    if (fb::SceneObject* child = scene.find("Child", true); child && !c.keepsRunning) {
      // Showing the object again does not bring a dropped routine back.
      scene.find("Parent", true)->setActive(true);
      child->setActive(true);
      runFrames(*engine, 2);
      EXPECT_EQ(count, c.countAfter);
    }
  }
}

TEST(Routines, ARoutineMayEndItsOwnObjectOrStartOthersMidStep) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  Probe& p = addProbe(scene, "A");
  int after = 0;
  int spawnedCount = 0;
  auto selfDestroying = [](Probe& self, int& afterDestroy, int& started) -> fb::Routine {
    co_await fb::NextFrame{};
    // Starting many routines from inside one grows the scheduler's tables under it.
    for (int i = 0; i < 64; ++i) self.startRoutine(countFrames(started));
    self.scene().destroyNow(self.object());
    ++afterDestroy;  // the step in progress finishes; nothing after its next wait runs
    co_await fb::NextFrame{};
    ++afterDestroy;
  };
  p.startRoutine(selfDestroying(p, after, spawnedCount));
  runFrames(*engine, 4);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(spawnedCount, 64);
  EXPECT_EQ(fb::SceneLoop::routines(scene).runningCount(), 0u);
}

TEST(Routines, StartByNameAndCallAStepByNameAfterADelay) {
  auto engine = makeEngine();
  testsupport::LogRecorder log(engine->log());
  fb::Scene& scene = engine->startEmptyScene();
  fb::SceneObject& o = scene.createObject("A");
  Probe& p = *o.addComponent<Probe>();
  scene.bringToLife(o);

  EXPECT_TRUE(p.startRoutine("Count").isRunning());
  EXPECT_EQ(p.counted, 1);
  EXPECT_FALSE(p.startRoutine("Nope").isRunning());

  p.invoke("Mark", 0.5);  // at 0 s: due on frame 30
  p.invoke("Mark", 0);    // a delay of 0 still waits for the next frame
  p.invoke("Nope", 0);
  EXPECT_EQ(p.marks, 0);
  engine->frame(kFrame);
  EXPECT_EQ(p.marks, 1);
  runFrames(*engine, 29);
  EXPECT_EQ(p.marks, 1);
  engine->frame(kFrame);
  EXPECT_EQ(p.marks, 2);
  EXPECT_EQ(p.counted, 32);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"no routine named Nope on Probe", "no step named Nope on Probe"}));

  // A call due after its component is gone is dropped.
  fb::SceneObject& other = scene.createObject("B");
  Probe& q = *other.addComponent<Probe>();
  q.label = "Q";
  scene.bringToLife(other);
  q.invoke("Mark", 0.1);
  scene.destroy(other);
  runFrames(*engine, 10);
  EXPECT_EQ(scene.find("B", true), nullptr);
  for (const std::string& line : coretest::momentLog()) EXPECT_NE(line, "Q:Mark");
}

TEST(Routines, RoutinesStartedDuringASceneLoadCountFromTheLoad) {
  auto engine = engineWithWaiter();
  ASSERT_TRUE(engine->startWithScene("Waiter")) << engine->fatalError();
  auto* first = engine->scene().find("W")->getComponent<Waiter>();
  runFrames(*engine, 1);
  EXPECT_EQ(first->nextFrameAt, 0) << "loaded before the first frame, so the first frame is the next one";
  while (first->waitedUntil == kNever && engine->frameIndex() < 100) engine->frame(kFrame);
  EXPECT_EQ(first->waitedUntil, 30);

  runFrames(*engine, 88);  // frame 119 is the last one of the first load
  engine->loadScene("Waiter");
  engine->frame(kFrame);
  auto* second = engine->scene().find("W")->getComponent<Waiter>();
  EXPECT_EQ(second->shownAt, 119);
  while (second->waitedUntil == kNever && engine->frameIndex() < 300) engine->frame(kFrame);
  EXPECT_EQ(second->nextFrameAt, 120);
  EXPECT_EQ(second->waitedUntil, 149) << "half a second after the frame that loaded it";
}

}  // namespace
