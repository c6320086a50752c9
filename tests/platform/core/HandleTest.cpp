/*
 * Checks that fb::Ref handles resolve while their target lives and turn absent once it is
 * destroyed, its scene is replaced or its slot goes to another object. The handle tests take
 * handles, destroy or unload the target, then run frames, because a deferred destroy and a scene
 * switch take effect only when a frame ends. The event tests cover subscriber lifetime: handlers
 * tied to an owner, removed by token, or changing the list during a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/loop/Event.h"

namespace {

using coretest::addProbe;
using coretest::kFrame;
using coretest::makeEngine;
using coretest::Probe;
using coretest::runFrames;

TEST(Handles, AbsentOnceTheTargetIsDestroyedAndNotBefore) {
  struct Case {
    const char* what;
    void (*destroy)(fb::Scene& scene, fb::SceneObject& parent, Probe& childProbe);
    int framesPresent;  // frames after which the object handles still resolve
    // Whether the component handle is already absent when the destroy call returns, before any
    // frame has run.
    bool componentGoesAtOnce;
  };
  const Case cases[] = {
      {"destroy at the end of the frame", [](fb::Scene& s, fb::SceneObject& o, Probe&) { s.destroy(o); }, 0, false},
      {"destroy now", [](fb::Scene& s, fb::SceneObject& o, Probe&) { s.destroyNow(o); }, -1, true},
      {"destroy after half a second", [](fb::Scene& s, fb::SceneObject& o, Probe&) { s.destroy(o, 0.5); }, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = makeEngine();
    fb::Scene& scene = engine->startEmptyScene();
    Probe& parentProbe = addProbe(scene, "Parent");
    Probe& childProbe = addProbe(scene, "Child", &parentProbe.object());
    fb::Ref<fb::SceneObject> parent = &parentProbe.object();
    fb::Ref<fb::SceneObject> child = &childProbe.object();
    fb::Ref<Probe> probe = &childProbe;
    fb::Ref<fb::Component> asComponent = probe;
    ASSERT_TRUE(parent && child && probe && asComponent);

    c.destroy(scene, *parent, childProbe);
    EXPECT_EQ(!probe, c.componentGoesAtOnce);
    // The bound is inclusive, so framesPresent + 1 frames run: none for -1, one for 0 and 31 for
    // 30. At 1/60 s a frame, frame 30 begins 0.5 s after frame 0, and the delayed destroy lands at
    // its end.
    for (int frame = 0; frame <= c.framesPresent; ++frame) {
      EXPECT_TRUE(parent && child && probe) << "gone early, before frame " << frame << " ended";
      engine->frame(kFrame);
    }
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child) << "a child goes with its parent";
    EXPECT_FALSE(probe);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_TRUE(scene.roots().empty());
  }
}

TEST(Handles, DestroyingAComponentKeepsItsObject) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  Probe& p = addProbe(scene, "A");
  fb::Ref<Probe> probe = &p;
  fb::Ref<fb::SceneObject> object = &p.object();
  scene.destroy(p);
  // Unlike an object passed to destroy, a component's handle is absent at once, though its object
  // lives on.
  EXPECT_FALSE(probe);
  EXPECT_EQ(object->getComponent<Probe>(), nullptr) << "a destroyed component is not found any more";
  runFrames(*engine, 2);
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->components().empty());
  // There is no "A:start" because the component was destroyed before its first frame.
  EXPECT_EQ(coretest::lifecycleOnly(coretest::takeLog()),
            (std::vector<std::string>{"A:create", "A:show", "A:hide", "A:destroy"}));
}

TEST(Handles, AStaleHandleStaysAbsentWhenItsSlotIsReused) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  fb::Ref<fb::SceneObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty.isEmpty());

  fb::Ref<fb::SceneObject> old = &scene.createObject("Old");
  // Read the index while the handle still resolves; after the destroy, get() gives nullptr.
  const uint32_t slot = old.get()->handleIndex();
  scene.destroyNow(*old);
  engine->frame(kFrame);
  fb::SceneObject& fresh = scene.createObject("Fresh");
  ASSERT_EQ(fresh.handleIndex(), slot) << "the test needs the slot to be reused";
  EXPECT_FALSE(old);
  // Both handles carry the same slot index, so comparing indices alone would wrongly make them
  // equal.
  EXPECT_FALSE(old == fb::Ref<fb::SceneObject>(&fresh));
}

TEST(Handles, HandlesIntoAnUnloadedSceneAreAbsent) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("First"));
  fb::Ref<fb::SceneObject> a = engine->scene().find("A");
  // C is hidden in this scene, so find needs true to return it.
  fb::Ref<Probe> hiddenProbe = engine->scene().find("C", true)->getComponent<Probe>();
  ASSERT_TRUE(a && hiddenProbe);
  engine->loadScene("Second");
  engine->frame(kFrame);
  EXPECT_FALSE(a);
  EXPECT_FALSE(hiddenProbe);
}

TEST(Events, StartWithOneHandlerAndDropDeadOrUnsubscribedOnes) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  fb::Event<int> event;
  EXPECT_EQ(event.subscriberCount(), 1u) << "the do-nothing handler";
  event.raise(1);

  std::vector<std::string> calls;
  Probe& owner = addProbe(scene, "Owner");
  // Passing the owner ties the handler to it: destroying the owner silences the handler without an
  // unsubscribe, so raise(3) reaches only the free one.
  event.subscribe([&](int v) { calls.push_back("owned " + std::to_string(v)); }, &owner);
  auto token = event.subscribe([&](int v) { calls.push_back("free " + std::to_string(v)); });
  event.raise(2);
  scene.destroyNow(owner.object());
  event.raise(3);
  event.unsubscribe(token);
  event.raise(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"owned 2", "free 2", "free 3"}));
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(Events, HandlersMaySubscribeAndUnsubscribeWhileTheEventIsRaised) {
  fb::Event<> event;
  std::vector<std::string> calls;
  // Captured by reference, because the token exists only after subscribe has returned.
  fb::Event<>::Token selfToken = 0;
  // Long captured texts live on the heap, so a handler freed while it runs would show.
  const std::string joiner = "a handler that subscribes another while it runs";
  const std::string leaver = "a handler that unsubscribes itself while it runs";
  bool subscribed = false;
  event.subscribe([&, joiner] {
    calls.push_back(joiner);
    // The exchange lets only the first raise add handlers; otherwise the second would add 32 more
    // and break the counts below.
    if (!std::exchange(subscribed, true))
      for (int i = 0; i < 32; ++i) event.subscribe([&calls] { calls.push_back("late"); });
    // Reads the captured text again after the 32 additions, which must not have moved or freed the
    // running handler.
    calls.push_back(joiner + " (after)");
  });
  selfToken = event.subscribe([&, leaver] {
    event.unsubscribe(selfToken);
    calls.push_back(leaver);
  });
  event.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{joiner, joiner + " (after)", leaver}))
      << "a handler added during a raise waits for the next one";
  calls.clear();
  event.raise();
  // The joiner logs twice and each late handler once; the leaver is gone.
  EXPECT_EQ(calls.size(), 2u + 32u);
  // The do-nothing handler, the joiner and the 32 late ones remain.
  EXPECT_EQ(event.subscriberCount(), 1u + 1u + 32u);
}

}  // namespace
