/*
 * Checks what instantiate does with references when it copies a template or a live object. A
 * reference to the copied root or to something below it must lead to the matching part of the
 * copy, and a reference to anything else must stay as it was. Templates come from engine->prefab
 * and stay inert, so the moment log fills only once a copy enters a scene. Each takeLog call also
 * empties that log, which makes the order of those calls part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

using coretest::Holder;
using coretest::kFrame;
using coretest::lifecycleOnly;
using coretest::makeEngine;
using coretest::Probe;
using coretest::takeLog;
using Lines = std::vector<std::string>;

// Compares per axis with a small tolerance, since positions that pass through rotations and parent
// scales are not bit-exact.
void expectNear(fb::Vec3 got, fb::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Every reference of the turret's Holder that pointed inside the template points to the
// matching part of this copy; the one to another template is kept.
void expectReferencesInto(fb::SceneObject& copy, fb::Engine& engine) {
  fb::SceneObject* barrel = copy.findChild("Barrel");
  fb::SceneObject* tip = copy.findChild("Barrel/Tip");
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries on
  // with its remaining checks.
  ASSERT_TRUE(barrel && tip);
  const Holder& h = *copy.getComponent<Holder>();
  EXPECT_EQ(h.target.get(), barrel);
  EXPECT_EQ(h.probe.get(), barrel->getComponent<Probe>());
  EXPECT_EQ(h.anyComponent.get(), copy.getComponent<Probe>());
  ASSERT_EQ(h.targets.size(), 2u);
  // The first entry refers to the copied root itself, which has to be remapped just like the parts
  // below it.
  EXPECT_EQ(h.targets[0].get(), &copy);
  EXPECT_EQ(h.targets[1].get(), tip);
  EXPECT_EQ(h.waypoint.marker.get(), tip);
  ASSERT_EQ(h.route.size(), 1u);
  EXPECT_EQ(h.route[0].marker.get(), barrel);
  EXPECT_EQ(h.part, engine.prefab("templates/shell.json")) << "a reference out of the template is kept";
  EXPECT_TRUE(h.part.root->scene().isInert());
}

TEST(TemplateCopies, InnerReferencesPointIntoTheCopyAndTheCopyIsLive) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  fb::Prefab turret = engine->prefab("templates/turret.json");
  ASSERT_TRUE(turret) << engine->fatalError();
  EXPECT_TRUE(takeLog().empty()) << "a loaded template stays inert";

  const fb::Vec3 at(4, 0, 10);
  const fb::Quat turned = fb::angleAxis(90.0f, fb::Vec3(0, 1, 0));
  fb::SceneObject* copy = scene.instantiate(*turret.root, at, turned);
  ASSERT_NE(copy, nullptr);
  // The whole copy is created before any of it is shown, with the parent ahead of the child in
  // both passes.
  EXPECT_EQ(takeLog(), (Lines{"turret:create", "barrel:create", "turret:show", "barrel:show"}))
      << "the hidden tip and its switched-off probe stay asleep";
  expectReferencesInto(*copy, *engine);

  EXPECT_EQ(copy->name(), "Turret");
  EXPECT_TRUE(copy->compareTag("Enemy"));
  EXPECT_EQ(copy->getComponent<Holder>()->title, "gun");
  fb::SceneObject* tip = copy->findChild("Barrel/Tip");
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_FALSE(tip->getComponent<Probe>()->enabled());
  expectNear(copy->position(), at);
  expectNear(copy->findChild("Barrel")->position(), at + fb::Vec3(0, 1, 0));
  // The barrel lies on the turning axis, so its offset is unaffected by the turn. The tip does
  // move: an offset of (0, 0, 2) from the barrel becomes (2, 0, 0) after 90 degrees about y, which
  // puts it at (6, 1, 10).
  expectNear(tip->position(), at + fb::Vec3(2, 1, 0));

  // The template itself still points into itself, and nothing in it came to life.
  const Holder& original = *turret.root->getComponent<Holder>();
  EXPECT_EQ(original.target.get(), turret.root->findChild("Barrel"));
  EXPECT_FALSE(turret.root->activeInHierarchy());

  // Start moments belong to the next frame; the log taken straight after instantiate held only
  // create and show.
  engine->frame(kFrame);
  EXPECT_EQ(lifecycleOnly(takeLog()), (Lines{"turret:start", "barrel:start"}));
}

TEST(TemplateCopies, CopiesAreIndependentAndACopyOfACopyPointsIntoItself) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  fb::Prefab turret = engine->prefab("templates/turret.json");
  ASSERT_TRUE(turret);
  fb::SceneObject* first = scene.instantiate(*turret.root, fb::Vec3(0), fb::Quat(1, 0, 0, 0));
  // The source is now a live copy, so the references to remap point into first and not into the
  // template.
  fb::SceneObject* second = scene.instantiate(*first, fb::Vec3(0, 0, 5), fb::Quat(1, 0, 0, 0));
  ASSERT_TRUE(first && second);
  expectReferencesInto(*second, *engine);
  // Both edits come after second was made, so a title or list shared between the copies would show
  // up in the checks below.
  first->getComponent<Holder>()->title = "changed";
  first->getComponent<Holder>()->targets.clear();
  EXPECT_EQ(second->getComponent<Holder>()->title, "gun");
  EXPECT_EQ(second->getComponent<Holder>()->targets.size(), 2u);
  EXPECT_EQ(turret.root->getComponent<Holder>()->title, "gun");

  // Destroying a copy leaves the template and the other copy alone.
  scene.destroy(*first);
  // destroy takes effect at the end of a frame, so one has to run before the survivors are
  // checked.
  engine->frame(kFrame);
  ASSERT_TRUE(turret);
  expectReferencesInto(*second, *engine);
}

TEST(TemplateCopies, ReferencesOutOfTheCopiedObjectAreKept) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  fb::SceneObject& outside = scene.createObject("Outside");
  fb::SceneObject& original = scene.createObject("Original");
  fb::SceneObject& inner = scene.createObject("Inner", &original);
  Holder& h = *original.addComponent<Holder>();
  h.target = &outside;
  h.targets = {&original, &inner, &outside};
  scene.bringToLife(std::vector<fb::SceneObject*>{&outside, &original});

  fb::SceneObject& parent = scene.createObject("Parent");
  // The offset and scale expose a position wrongly taken as local to the parent: (1, 2, 3) would
  // then land at (12, 4, 6) in the world.
  parent.setLocalPosition(fb::Vec3(10, 0, 0));
  parent.setLocalScale(fb::Vec3(2));
  scene.bringToLife(parent);
  fb::SceneObject* copy = scene.instantiate(original, fb::Vec3(1, 2, 3), fb::Quat(1, 0, 0, 0), &parent);
  ASSERT_NE(copy, nullptr);
  const Holder& c = *copy->getComponent<Holder>();
  EXPECT_EQ(c.target.get(), &outside);
  ASSERT_EQ(c.targets.size(), 3u);
  EXPECT_EQ(c.targets[0].get(), copy);
  EXPECT_EQ(c.targets[1].get(), copy->findChild("Inner"));
  // Both objects are called Inner, so the pointer comparison is what tells the copy's child from
  // the original's.
  EXPECT_NE(c.targets[1].get(), &inner);
  EXPECT_EQ(c.targets[2].get(), &outside);
  EXPECT_EQ(copy->parent(), &parent);
  expectNear(copy->position(), fb::Vec3(1, 2, 3));  // placed in the world, then parented
}

}  // namespace

// A respawn timer spawns a fresh box whose own timer spawns the next: templates may name
// each other, and each keeps naming the other's template rather than a copy.
TEST(TemplateCopies, TemplatesThatNameEachOtherLoadAndSpawnEachOther) {
  auto engine = makeEngine();
  fb::Scene& scene = engine->startEmptyScene();
  fb::Prefab ping = engine->prefab("templates/ping.json");
  fb::Prefab pong = engine->prefab("templates/pong.json");
  ASSERT_TRUE(ping && pong) << engine->fatalError();
  // Ping leads to pong and pong leads back to ping. Equality with the templates fetched by path
  // shows that the loop closes on the same two templates.
  EXPECT_EQ(ping.root->getComponent<Holder>()->part, pong);
  EXPECT_EQ(pong.root->getComponent<Holder>()->part, ping);

  fb::SceneObject* first = scene.instantiate(*ping.root, fb::Vec3(0.0f), fb::identityRotation());
  // The next spawn goes through the copy's own reference, the way a chain of respawns would. That
  // reference leads outside the copied object, so it still names the template.
  fb::SceneObject* second =
      scene.instantiate(*first->getComponent<Holder>()->part.root, fb::Vec3(0.0f), fb::identityRotation());
  fb::SceneObject* third =
      scene.instantiate(*second->getComponent<Holder>()->part.root, fb::Vec3(0.0f), fb::identityRotation());
  EXPECT_EQ(second->name(), "Pong");
  EXPECT_EQ(third->name(), "Ping");
  EXPECT_EQ(third->getComponent<Holder>()->part, pong);

  // A template naming itself: the copy's reference is to the copy, as any inner reference.
  fb::Prefab self = engine->prefab("templates/selfref.json");
  ASSERT_TRUE(self) << engine->fatalError();
  EXPECT_EQ(self.root->getComponent<Holder>()->part, self);
  fb::SceneObject* copy = scene.instantiate(*self.root, fb::Vec3(0.0f), fb::identityRotation());
  // Spawning through this reference would therefore clone the live copy in its current state, not
  // the template.
  EXPECT_EQ(copy->getComponent<Holder>()->part.root.get(), copy);
  takeLog();
}
