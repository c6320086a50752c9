/*
 * Runs colliders, rigidbodies and triggers through a whole engine and checks which contact
 * notifications reach components and where the objects end up. Most tests build objects with the
 * fixture's helpers, put a ContactProbe on those of interest, pass them to live(), step the engine
 * and read the probe's log. Velocities and forces are given after live(). Results are read from
 * the scene objects, so a test covers the way from component fields into the simulation and back.
 * Tests that loop over cases start an empty scene for each one, so objects of one case cannot
 * touch those of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineHarness.h"

namespace {

// One value for each contact callback, so a single log keeps calls of different kinds in the order
// they came.
enum class Kind { TriggerBegin, TriggerStay, TriggerEnd, CollisionBegin, CollisionStay, CollisionEnd };

// Holds copied names and values and no pointers, so an entry can still be read after the objects
// it tells of are destroyed.
struct Contact {
  Kind kind;
  std::string other;  // the other collider's object
  std::string hit;    // for collisions: what was hit (the other body's object, if any)
  // With one physics step per frame, entries from consecutive steps differ by exactly 1 here.
  int64_t frame;
  // Stays zero for triggers, which supply no normal.
  fb::Vec3 normal{0.0f};
  bool otherHasBody = false;
};

// Records every contact notification its object receives.
class ContactProbe : public fb::Component {
 public:
  // What the probe does to its own object, from inside the callback, at the first begin of either
  // kind.
  enum class Reaction { None, HideSelf, DestroySelf };
  std::vector<Contact> seen;
  Reaction onFirstBegin = Reaction::None;
  // Outlives the probe, for a probe whose object is destroyed.
  std::vector<Contact>* copyTo = nullptr;

  void onTriggerBegin(fb::Collider& other) override { trigger(Kind::TriggerBegin, other); }
  void onTriggerStay(fb::Collider& other) override { trigger(Kind::TriggerStay, other); }
  void onTriggerEnd(fb::Collider& other) override { trigger(Kind::TriggerEnd, other); }
  void onCollisionBegin(const fb::Collision& c) override { collision(Kind::CollisionBegin, c); }
  void onCollisionStay(const fb::Collision& c) override { collision(Kind::CollisionStay, c); }
  void onCollisionEnd(const fb::Collision& c) override { collision(Kind::CollisionEnd, c); }

  int count(Kind kind) const {
    int n = 0;
    for (const Contact& c : seen) n += c.kind == kind ? 1 : 0;
    return n;
  }
  // Matches the collider's own object and not `hit`. For a body with a child collider that is the
  // child's name, such as "Foot" and not "Body".
  int count(Kind kind, const std::string& other) const {
    int n = 0;
    for (const Contact& c : seen) n += c.kind == kind && c.other == other ? 1 : 0;
    return n;
  }

 private:
  void trigger(Kind kind, fb::Collider& other) {
    record({kind, other.object().name(), "", scene().engine().frameIndex(), fb::Vec3(0.0f),
            other.attachedRigidbody() != nullptr});
  }
  // The two names differ when the collider sits on a child of the body: `other` takes the child
  // and `hit` the object that owns the body.
  void collision(Kind kind, const fb::Collision& c) {
    record({kind, c.collider->object().name(), c.object().name(), scene().engine().frameIndex(), c.normal,
            c.rigidbody != nullptr});
  }
  // Logs first and reacts last, because the reaction may destroy this probe. Nothing may touch a
  // member after react() returns.
  void record(const Contact& contact) {
    seen.push_back(contact);
    if (copyTo) copyTo->push_back(contact);
    react(contact.kind);
  }
  void react(Kind kind) {
    if (kind != Kind::TriggerBegin && kind != Kind::CollisionBegin) return;
    Reaction r = onFirstBegin;
    // Cleared before acting, for two reasons: the reaction must happen only once, and after
    // destroyNow() the member can no longer be written. The local copy `r` carries the choice past
    // that point.
    onFirstBegin = Reaction::None;
    if (r == Reaction::HideSelf) object().setActive(false);
    if (r == Reaction::DestroySelf) scene().destroyNow(object());
  }
};

class PhysicsComponentsTest : public ::testing::Test, protected testsupport::EngineHarness {
 protected:
  PhysicsComponentsTest() : EngineHarness(testsupport::HarnessOptions::engineOnly("platform/physics/fixtures")) {
    // Scene data creates components by their registered name. ComponentsLoadFromSceneData depends
    // on this, as it reads a probe that it never adds in code.
    engine->types().add<ContactProbe>("ContactProbe");
    engine->startEmptyScene();
  }
  fb::PhysicsSystem& physics() { return *engine->system<fb::PhysicsSystem>(); }

  // One physics step per frame.
  void steps(int n) {
    // A step is 0.02 s, so 50 steps make one second and a speed of 5 moves a body 0.1 per step.
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 50);
  }

  // With the default position the box, 1 high and centred at -0.5, has its top face at y = 0,
  // which the resting heights in the tests count from. It has no body, so it stays put.
  fb::SceneObject& ground(const std::string& name = "Ground", fb::Vec3 position = {0, -0.5f, 0}) {
    fb::SceneObject& o = make(name, position);
    o.setTag("Ground");
    o.addComponent<fb::BoxCollider>()->size = {20, 1, 20};
    return o;
  }

  // A ball of radius 0.5 with a body.
  fb::SceneObject& ball(const std::string& name, fb::Vec3 position, bool gravity = true) {
    fb::SceneObject& o = make(name, position);
    fb::Rigidbody* body = o.addComponent<fb::Rigidbody>();
    body->useGravity = gravity;
    // Keeps the ball from rolling over when a test moves the sphere's centre off the object's
    // origin, so its resting height can be worked out.
    body->freezeRotation = true;
    o.addComponent<fb::SphereCollider>();
    return o;
  }

  // Has no body of its own, so it reports only against colliders that belong to one.
  fb::SceneObject& triggerBox(const std::string& name, fb::Vec3 position, fb::Vec3 size) {
    fb::SceneObject& o = make(name, position);
    fb::BoxCollider* box = o.addComponent<fb::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
  }

  // Returns the probe already there, if any, so repeated calls for one object set up and read the
  // same log.
  static ContactProbe& probe(fb::SceneObject& o) {
    ContactProbe* p = o.getComponent<ContactProbe>();
    return p ? *p : *o.addComponent<ContactProbe>();
  }
};

// ---- contacts ---------------------------------------------------------------------------

TEST_F(PhysicsComponentsTest, ABodyFallingOntoTheGroundGivesOneCollisionBegin) {
  fb::SceneObject& g = ground();
  fb::SceneObject& b = ball("Ball", {0, 3, 0});
  ContactProbe& onBall = probe(b);
  ContactProbe& onGround = probe(g);
  live(g);
  live(b);
  // The ball drops 2.5 to reach the ground, about 0.71 s or 36 steps, which leaves more than 100
  // steps of resting for the stay count.
  steps(150);

  EXPECT_EQ(onBall.count(Kind::CollisionBegin), 1);
  EXPECT_EQ(onBall.count(Kind::CollisionEnd), 0);
  EXPECT_GT(onBall.count(Kind::CollisionStay), 50);
  EXPECT_EQ(onGround.count(Kind::CollisionBegin), 1);
  ASSERT_FALSE(onBall.seen.empty());
  const Contact& landed = onBall.seen.front();
  EXPECT_EQ(landed.kind, Kind::CollisionBegin);
  EXPECT_EQ(landed.hit, "Ground");
  EXPECT_FALSE(landed.otherHasBody);
  // The normal points from what was hit towards the receiver.
  EXPECT_NEAR(landed.normal.y, 1.0f, 1e-3f);
  // Each side gets the normal seen from itself, so the ground's points down where the ball's
  // points up.
  EXPECT_NEAR(onGround.seen.front().normal.y, -1.0f, 1e-3f);
  EXPECT_TRUE(onGround.seen.front().otherHasBody);
  // Written back into the object: resting on the ground's top face.
  EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsComponentsTest, ABodyThroughATriggerBeginsLastsOncePerStepThenEnds) {
  fb::SceneObject& zone = triggerBox("Zone", {0, 0, 0}, {4, 1, 4});
  fb::SceneObject& b = ball("Ball", {0, 2, 0}, false);
  ContactProbe& onZone = probe(zone);
  ContactProbe& onBall = probe(b);
  live(zone);
  live(b);
  b.getComponent<fb::Rigidbody>()->setVelocity({0, -5, 0});  // 0.1 per step
  // Carries the ball 6 down, from y = 2 to y = -4, well past the zone's lower edge, so the end
  // falls inside the run.
  steps(60);

  ASSERT_GE(onZone.seen.size(), 3u);
  EXPECT_EQ(onZone.seen.front().kind, Kind::TriggerBegin);
  EXPECT_EQ(onZone.seen.back().kind, Kind::TriggerEnd);
  // Leaves out the first and last entries, the begin and the end, so whatever lies between must be
  // a stay.
  for (size_t i = 1; i + 1 < onZone.seen.size(); ++i) {
    EXPECT_EQ(onZone.seen[i].kind, Kind::TriggerStay) << i;
    EXPECT_EQ(onZone.seen[i].frame, onZone.seen[i - 1].frame + 1) << "one stay per step";
  }
  // Overlapping while the centre is within 1 of the zone's middle: about 20 steps.
  EXPECT_NEAR(static_cast<double>(onZone.count(Kind::TriggerStay)), 19.0, 2.0);
  EXPECT_EQ(onZone.seen.front().other, "Ball");
  EXPECT_EQ(onBall.count(Kind::TriggerBegin, "Zone"), 1);
  EXPECT_EQ(onBall.count(Kind::TriggerEnd, "Zone"), 1);
  // A trigger pushes nothing.
  EXPECT_NEAR(b.getComponent<fb::Rigidbody>()->velocity().y, -5.0f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, ATriggerMovedByCodeOverARestingBodyIsSeen) {
  fb::SceneObject& g = ground();
  fb::SceneObject& b = ball("Ball", {0, 0.5f, 0});
  fb::SceneObject& beam = triggerBox("Beam", {10, 0.5f, 0}, {1, 1, 1});
  ContactProbe& onBall = probe(b);
  ContactProbe& onBeam = probe(beam);
  live(g);
  live(b);
  live(beam);
  // Four seconds with nothing moving, enough for the ball to fall asleep before the beam comes.
  steps(200);
  EXPECT_TRUE(b.getComponent<fb::Rigidbody>()->isSleeping()) << "the harder case: a body at rest";
  EXPECT_EQ(onBall.count(Kind::TriggerBegin), 0);

  // The beam now spans x from 0 to 1 and the ball reaches x = 0.5, so they overlap. The first step
  // gives the begin and the second the one stay.
  beam.setPosition({0.5f, 0.5f, 0});
  steps(2);
  EXPECT_EQ(onBall.count(Kind::TriggerBegin, "Beam"), 1);
  EXPECT_EQ(onBeam.count(Kind::TriggerBegin, "Ball"), 1);
  EXPECT_EQ(onBeam.count(Kind::TriggerStay, "Ball"), 1);

  beam.setPosition({10, 0.5f, 0});
  steps(2);
  EXPECT_EQ(onBall.count(Kind::TriggerEnd, "Beam"), 1);
  EXPECT_EQ(onBeam.count(Kind::TriggerEnd, "Ball"), 1);
}

TEST_F(PhysicsComponentsTest, AColliderSwitchedToATriggerAtRunTimeLetsABodyThrough) {
  // Through the setter, and through a plain field write as game code may do.
  for (bool bySetter : {true, false}) {
    SCOPED_TRACE(bySetter ? "setTrigger" : "isTrigger field");
    engine->startEmptyScene();
    fb::SceneObject& barrier = ground("Barrier", {0, -0.5f, 0});
    fb::SceneObject& b = ball("Ball", {0, 2, 0});
    ContactProbe& onBall = probe(b);
    live(barrier);
    live(b);
    steps(100);
    ASSERT_EQ(onBall.count(Kind::CollisionBegin, "Barrier"), 1);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);

    fb::BoxCollider* box = barrier.getComponent<fb::BoxCollider>();
    // Both ways must give the same result: the setter tells the collider of the change, while a
    // plain write has to be noticed by a later step.
    if (bySetter) {
      box->setTrigger(true);
    } else {
      box->isTrigger = true;
    }
    // One second of free fall is about 4.9, which takes the ball from 0.5 to below -4 and clear of
    // the barrier.
    steps(50);
    EXPECT_LT(b.position().y, -3.0f) << "fell through";
    // The switch ends the collision and starts an overlap in its place, and that overlap ends once
    // the ball has dropped out of the box.
    EXPECT_EQ(onBall.count(Kind::CollisionEnd, "Barrier"), 1);
    EXPECT_EQ(onBall.count(Kind::TriggerBegin, "Barrier"), 1);
    EXPECT_EQ(onBall.count(Kind::TriggerEnd, "Barrier"), 1);
  }
}

TEST_F(PhysicsComponentsTest, AContactReachesASwitchedOffComponent) {
  fb::SceneObject& g = ground();
  fb::SceneObject& b = ball("Ball", {0, 2, 0});
  ContactProbe& onBall = probe(b);
  // Disabling a component does not hold back its contact calls, so a component that should ignore
  // them while off has to check that itself.
  onBall.setEnabled(false);
  live(g);
  live(b);
  steps(100);
  EXPECT_EQ(onBall.count(Kind::CollisionBegin, "Ground"), 1);
}

TEST_F(PhysicsComponentsTest, ABodysChildColliderReportsToTheBodysObject) {
  fb::SceneObject& g = ground();
  fb::SceneObject& body = make("Body", {0, 4, 0});
  body.setTag("Player");
  body.addComponent<fb::Rigidbody>()->freezeRotation = true;
  // The position is relative to the parent: the foot starts at y = 3 under a body at y = 4.
  fb::SceneObject& foot = make("Foot", {0, -1, 0}, &body);
  foot.addComponent<fb::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  ContactProbe& onBody = probe(body);
  ContactProbe& onFoot = probe(foot);
  ContactProbe& onGround = probe(g);
  live(g);
  live(body);
  steps(150);

  // One contact is delivered twice on this side, to the object with the body and to the child with
  // the collider.
  EXPECT_EQ(onBody.count(Kind::CollisionBegin, "Ground"), 1);
  EXPECT_EQ(onFoot.count(Kind::CollisionBegin, "Ground"), 1);
  ASSERT_EQ(onGround.count(Kind::CollisionBegin), 1);
  // The ground sees the foot's collider, and the body's object as what hit it.
  EXPECT_EQ(onGround.seen.front().other, "Foot");
  EXPECT_EQ(onGround.seen.front().hit, "Body");
  EXPECT_EQ(foot.getComponent<fb::BoxCollider>()->attachedRigidbody(), body.getComponent<fb::Rigidbody>());
  // The foot hangs 1 below the body and rests on the ground with its half height of 0.25.
  EXPECT_NEAR(body.position().y, 1.25f, 0.02f);
  EXPECT_NEAR(foot.position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsComponentsTest, AColliderMovedUnderABodyReportsAgainstOtherStaticColliders) {
  // The beam's trigger is spawned loose, then given to the character to carry: only then
  // does it pair with a box's trigger, which has no body either.
  fb::SceneObject& box = triggerBox("Box", {0, 1, 0}, {1, 1, 1});
  fb::SceneObject& runner = ball("Runner", {0, 1, -5}, false);
  fb::SceneObject& beam = triggerBox("Beam", {0, 1, 0}, {0.2f, 0.2f, 3});
  ContactProbe& onBox = probe(box);
  ContactProbe& onRunner = probe(runner);
  live(box);
  live(runner);
  live(beam);
  steps(3);
  EXPECT_TRUE(onBox.seen.empty()) << "two colliders without a body never report";

  // Passing true keeps the beam where it is in the world, at z = 0 with the runner at z = -5. That
  // offset of 5 is why it ends at -15 when the runner is put at -20.
  beam.setParent(&runner, true);
  steps(2);
  EXPECT_EQ(beam.getComponent<fb::BoxCollider>()->attachedRigidbody(), runner.getComponent<fb::Rigidbody>());
  EXPECT_EQ(onBox.count(Kind::TriggerBegin, "Beam"), 1);
  EXPECT_TRUE(onBox.seen.front().otherHasBody);
  EXPECT_EQ(onRunner.count(Kind::TriggerBegin, "Box"), 1) << "through the beam, a child of the runner";

  // The runner moved by code takes the beam with it, out of the box.
  runner.setPosition({0, 1, -20});
  steps(2);
  EXPECT_EQ(onBox.count(Kind::TriggerEnd, "Beam"), 1);
  EXPECT_NEAR(beam.position().z, -15.0f, 1e-4f);
}

// ---- lifecycle --------------------------------------------------------------------------

TEST_F(PhysicsComponentsTest, HiddenOrDestroyedObjectsLeaveTheirContactsSilently) {
  enum class Leave { Hide, Destroy, DisableCollider };
  // Between frames, where the end of a frame destroys what was marked during it.
  for (Leave how : {Leave::Hide, Leave::Destroy, Leave::DisableCollider}) {
    SCOPED_TRACE(static_cast<int>(how));
    engine->startEmptyScene();
    fb::SceneObject& zone = triggerBox("Zone", {0, 0, 0}, {4, 4, 4});
    fb::SceneObject& b = ball("Ball", {0, 0, 0}, false);
    ContactProbe& onZone = probe(zone);
    live(zone);
    live(b);
    steps(3);
    ASSERT_EQ(onZone.count(Kind::TriggerBegin), 1);
    // Three steps gave a begin and two stays. The log must not grow from here while the ball is
    // away.
    const size_t before = onZone.seen.size();

    if (how == Leave::Hide) b.setActive(false);
    // `b` refers to a destroyed object after this, so the lines below use it only in the other two
    // cases.
    if (how == Leave::Destroy) scene().destroyNow(b);
    if (how == Leave::DisableCollider) b.getComponent<fb::SphereCollider>()->setEnabled(false);
    steps(5);
    EXPECT_EQ(onZone.seen.size(), before) << "no stays, and no end";

    if (how == Leave::Hide) b.setActive(true);
    if (how == Leave::DisableCollider) b.getComponent<fb::SphereCollider>()->setEnabled(true);
    steps(2);
    // A ball that comes back counts as a new overlap, hence a second begin. A destroyed one cannot
    // come back, so the count stays at 1.
    EXPECT_EQ(onZone.count(Kind::TriggerBegin), how == Leave::Destroy ? 1 : 2) << "back: a new begin";
  }
}

TEST_F(PhysicsComponentsTest, AnObjectHiddenOrDestroyedDuringTheDispatchGetsNoMoreCalls) {
  for (auto reaction : {ContactProbe::Reaction::HideSelf, ContactProbe::Reaction::DestroySelf}) {
    SCOPED_TRACE(static_cast<int>(reaction));
    engine->startEmptyScene();
    // The ball enters three triggers in the same step and leaves at its first notification.
    fb::SceneObject& a = triggerBox("A", {0, 0, 0}, {2, 2, 2});
    fb::SceneObject& b = triggerBox("B", {0, 0, 0}, {2, 2, 2});
    fb::SceneObject& c = triggerBox("C", {0, 0, 0}, {2, 2, 2});
    fb::SceneObject& ballObject = ball("Ball", {0, 0, 0}, false);
    std::vector<Contact> onBall;
    probe(ballObject).onFirstBegin = reaction;
    // With DestroySelf the probe and its own log go with the ball, so the test reads this copy
    // instead.
    probe(ballObject).copyTo = &onBall;
    ContactProbe* seen[] = {&probe(a), &probe(b), &probe(c)};
    for (fb::SceneObject* o : {&a, &b, &c, &ballObject}) live(*o);
    steps(1);
    ASSERT_EQ(onBall.size(), 1u);
    EXPECT_EQ(onBall.front().kind, Kind::TriggerBegin);
    int begins = 0;
    for (ContactProbe* p : seen) begins += p->count(Kind::TriggerBegin);
    // The order in which the three pairs are dispatched is left open. A trigger may hear of the
    // ball before the ball's own callback removes it, but those whose turn comes later must hear
    // nothing.
    EXPECT_LE(begins, 1) << "only a trigger whose event came before the ball left";
    steps(3);
    EXPECT_EQ(onBall.size(), 1u);
    // Each trigger's log may hold begins and nothing else, so the departed ball causes neither a
    // stay nor an end.
    for (ContactProbe* p : seen) EXPECT_EQ(p->seen.size(), static_cast<size_t>(p->count(Kind::TriggerBegin)));
  }
}

TEST_F(PhysicsComponentsTest, ABodyAddedLaterCarriesTheCollidersBelowIt) {
  fb::SceneObject& g = ground();
  fb::SceneObject& crate = make("Crate", {0, 3, 0});
  // Only the lid has a collider. The crate's new body must therefore take over a shape on a child
  // that was already in the simulation as static geometry.
  fb::SceneObject& lid = make("Lid", {0, 0.5f, 0}, &crate);
  lid.addComponent<fb::BoxCollider>()->size = {1, 0.2f, 1};
  live(g);
  live(crate);
  steps(10);
  EXPECT_FLOAT_EQ(crate.position().y, 3.0f) << "static without a body";

  fb::Rigidbody* body = crate.addComponent<fb::Rigidbody>();
  body->freezeRotation = true;
  ContactProbe& onCrate = probe(crate);
  steps(100);
  EXPECT_EQ(onCrate.count(Kind::CollisionBegin, "Ground"), 1);
  EXPECT_EQ(lid.getComponent<fb::BoxCollider>()->attachedRigidbody(), body);
  // The underside is 0.5 - 0.1 = 0.4 above the crate's origin, so the origin comes to rest 0.4
  // below the ground's face.
  EXPECT_NEAR(crate.position().y, -0.4f, 0.02f) << "the lid's underside on the ground";

  // Without its body the lid is level geometry again, where it was.
  scene().destroy(*body);
  // Gives the removal time to take effect before the collider is asked for its body.
  steps(5);
  EXPECT_EQ(lid.getComponent<fb::BoxCollider>()->attachedRigidbody(), nullptr);
  fb::SceneObject& dropped = ball("Dropped", {0, 3, 0});
  ContactProbe& onDropped = probe(dropped);
  live(dropped);
  steps(100);
  EXPECT_EQ(onDropped.count(Kind::CollisionBegin, "Lid"), 1);
  // The lid's top is at -0.4 + 0.5 + 0.1 = 0.2, and the ball's radius adds 0.5.
  EXPECT_NEAR(dropped.position().y, 0.7f, 0.02f);
}

// ---- shapes and bodies ------------------------------------------------------------------

TEST_F(PhysicsComponentsTest, ShapesFollowSizeCentreAndScale) {
  struct Case {
    const char* name;
    fb::Vec3 scale;
    void (*shape)(fb::SceneObject&);
    // Height of the object's origin at rest, not of the shape's centre, on ground whose top is at
    // y = 0.
    float restingY;
  };
  // The unscaled sphere has radius 0.5, and the scaled one takes the largest axis: 0.5 * 2 = 1.
  // The box is 1 * 3 high, so half is 1.5. Moved up by 1, a box has its underside 0.5 above the
  // origin, which then rests at -0.5. The capsule's height includes its round ends, so half of 3
  // is 1.5.
  const Case cases[] = {
      {"sphere", {1, 1, 1}, [](fb::SceneObject& o) { o.addComponent<fb::SphereCollider>(); }, 0.5f},
      {"sphere scaled", {2, 1, 1}, [](fb::SceneObject& o) { o.addComponent<fb::SphereCollider>(); }, 1.0f},
      {"box scaled", {1, 3, 1}, [](fb::SceneObject& o) { o.addComponent<fb::BoxCollider>(); }, 1.5f},
      {"box off centre",
       {1, 1, 1},
       [](fb::SceneObject& o) {
         o.addComponent<fb::BoxCollider>()->center = {0, 1, 0};
       },
       -0.5f},
      {"capsule",
       {1, 1, 1},
       [](fb::SceneObject& o) {
         auto* c = o.addComponent<fb::CapsuleCollider>();
         c->radius = 0.25f;
         c->height = 3;
       },
       1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->startEmptyScene();
    fb::SceneObject& g = ground();
    fb::SceneObject& o = make("Thing", {0, 4, 0});
    o.setLocalScale(c.scale);
    o.addComponent<fb::Rigidbody>()->freezeRotation = true;
    c.shape(o);
    live(g);
    live(o);
    steps(150);
    EXPECT_NEAR(o.position().y, c.restingY, 0.02f);
  }
}

TEST_F(PhysicsComponentsTest, ShapeChangesAtRunTimeReachTheSimulation) {
  fb::SceneObject& g = ground();
  fb::SceneObject& b = ball("Ball", {0, 2, 0});
  live(g);
  live(b);
  steps(100);
  ASSERT_NEAR(b.position().y, 0.5f, 0.02f);
  auto* sphere = b.getComponent<fb::SphereCollider>();
  sphere->setRadius(1.0f);
  steps(60);
  EXPECT_NEAR(b.position().y, 1.0f, 0.03f) << "pushed up by the larger sphere";
  // Shrinking leaves the ball in the air, so it also has to drop again, from 1 to 0.25.
  sphere->radius = 0.25f;  // a field write, picked up at the next step
  steps(60);
  EXPECT_NEAR(b.position().y, 0.25f, 0.02f);
  // The centre is now one radius above the origin, so the origin itself comes down to the ground's
  // face.
  sphere->setCenter({0, 0.25f, 0});
  steps(60);
  EXPECT_NEAR(b.position().y, 0.0f, 0.02f);
}

TEST_F(PhysicsComponentsTest, AddForceModesChangeTheVelocityInWorldAxes) {
  // An impulse is divided by the mass: -2 / 2 = -1. A velocity change is taken as it is. A force
  // acts for one step and is divided by the mass: -100 / 2 * 0.02 = -1. An acceleration acts for
  // one step whatever the mass: -50 * 0.02 = -1.
  struct Case {
    fb::ForceMode mode;
    fb::Vec3 force;
  };
  // Each gives a body of mass 2 a velocity of (0, 0, -1).
  const Case cases[] = {
      {fb::ForceMode::Impulse, {0, 0, -2}},
      {fb::ForceMode::VelocityChange, {0, 0, -1}},
      {fb::ForceMode::Force, {0, 0, -100}},
      {fb::ForceMode::Acceleration, {0, 0, -50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine->startEmptyScene();
    fb::SceneObject& b = ball("Ball", {0, 5, 0}, false);
    // If the force were taken in the body's axes, this quarter turn would send the velocity along
    // x, and the check on x would fail.
    b.setLocalEulerAngles({0, 90, 0});  // world axes, not the body's
    live(b);
    fb::Rigidbody* body = b.getComponent<fb::Rigidbody>();
    body->setMass(2);
    body->addForce(c.force, c.mode);
    // Read before any step, since the new velocity must show as soon as addForce() returns.
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, -1.0f, 1e-5f);
    steps(10);
    EXPECT_NEAR(b.position().z, -0.2f, 1e-4f);
    EXPECT_NEAR(b.position().y, 5.0f, 1e-5f);
  }
}

TEST_F(PhysicsComponentsTest, GravityOffWhileCarriedByCodeThenOnAgain) {
  fb::SceneObject& g = ground();
  fb::SceneObject& b = ball("Ball", {0, 0.5f, 0});
  live(g);
  live(b);
  steps(20);
  fb::Rigidbody* body = b.getComponent<fb::Rigidbody>();
  body->setUseGravity(false);
  // Carried up and along by code, as a lava block or an ice slide does.
  for (int i = 1; i <= 40; ++i) {
    // The last round sets y = 0.5 + 0.05 * 40 = 2.5 and z = 0.1 * 40 = 4, which is still above the
    // ground, as that reaches to z = 10.
    b.setPosition({0, 0.5f + 0.05f * i, 0.1f * i});
    steps(1);
  }
  EXPECT_NEAR(b.position().y, 2.5f, 1e-4f) << "no drift while carried";
  EXPECT_NEAR(b.position().z, 4.0f, 1e-4f);
  body->useGravity = true;  // a field write, as game code may do
  steps(100);
  EXPECT_NEAR(b.position().y, 0.5f, 0.02f) << "landed again";
}

TEST_F(PhysicsComponentsTest, KinematicAndFrozenBodiesKeepWhatCodeGivesThem) {
  fb::SceneObject& lift = make("Lift", {0, 3, 0});
  lift.addComponent<fb::Rigidbody>()->isKinematic = true;
  lift.addComponent<fb::BoxCollider>();
  fb::SceneObject& spinner = ball("Spinner", {5, 3, 0}, false);
  fb::SceneObject& frozen = ball("Frozen", {10, 3, 0}, false);
  // ball() freezes rotation, so the spinner has to be released; the frozen ball keeps that setting
  // and serves as the comparison.
  spinner.getComponent<fb::Rigidbody>()->freezeRotation = false;
  for (fb::SceneObject* o : {&lift, &spinner, &frozen}) live(*o);
  spinner.getComponent<fb::Rigidbody>()->setAngularVelocity({0, 2, 0});
  frozen.getComponent<fb::Rigidbody>()->setAngularVelocity({0, 2, 0});
  steps(25);

  EXPECT_FLOAT_EQ(lift.position().y, 3.0f) << "a kinematic body does not fall";
  // 2 radians a second for 25 steps of 0.02 s make 1 radian, or 57.3 degrees. The tolerance leaves
  // room for a little damping.
  EXPECT_NEAR(spinner.eulerAngles().y, 57.3f, 1.0f) << "1 radian in half a second";
  EXPECT_NEAR(frozen.eulerAngles().y, 0.0f, 1e-4f);

  // Switched to dynamic at run time, the lift falls.
  lift.getComponent<fb::Rigidbody>()->setKinematic(false);
  // Ten steps of free fall cover about 0.2, enough to pass below 2.9.
  steps(10);
  EXPECT_LT(lift.position().y, 2.9f);
}

// ---- scene data -------------------------------------------------------------------------

TEST_F(PhysicsComponentsTest, ComponentsLoadFromSceneData) {
  ASSERT_TRUE(engine->startWithScene("PhysicsComponents")) << engine->fatalError();
  fb::SceneObject* ballObject = scene().find("Ball");
  fb::SceneObject* hover = scene().find("Hover");
  fb::SceneObject* lift = scene().find("Lift");
  // find() returns a pointer, and the lines below use all three without checking again.
  ASSERT_TRUE(ballObject && hover && lift);
  const fb::Rigidbody* body = ballObject->getComponent<fb::Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass, 2.5f);
  EXPECT_TRUE(body->freezeRotation);
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  EXPECT_FLOAT_EQ(body->angularDrag, 0.1f);
  // Asks the simulation itself, to show that the loaded mass went further than the component's
  // field.
  EXPECT_FLOAT_EQ(physics().world().mass(body->body()), 2.5f);
  const auto* capsule = hover->getComponent<fb::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->radius, 0.3f);
  EXPECT_FLOAT_EQ(capsule->height, 1.5f);
  EXPECT_TRUE(lift->getComponent<fb::BoxCollider>()->isTrigger);
  EXPECT_TRUE(lift->getComponent<fb::Rigidbody>()->isKinematic);

  steps(150);
  // The sphere sits above the object's origin, so the object rests on the ground's face.
  EXPECT_NEAR(ballObject->position().y, 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(hover->position().y, 3.0f);
  EXPECT_FLOAT_EQ(lift->position().y, 3.0f);
  EXPECT_EQ(ballObject->getComponent<ContactProbe>()->count(Kind::CollisionBegin, "Ground"), 1);
}

TEST_F(PhysicsComponentsTest, EachSceneGetsAFreshWorld) {
  // Changes the world directly. If the next scene kept this world, its gravity would still be zero
  // and its ball would hang in the air.
  physics().world().setGravity({0, 0, 0});
  fb::SceneObject& b = ball("Ball", {0, 3, 0});
  live(b);
  steps(20);
  EXPECT_FLOAT_EQ(b.position().y, 3.0f) << "the scene's own gravity";

  engine->startEmptyScene("Next");
  EXPECT_FLOAT_EQ(physics().world().gravity().y, -9.81f);
  fb::SceneObject& next = ball("Ball", {0, 3, 0});
  live(next);
  // There is no ground here, so 0.8 s of normal gravity takes the ball about 3 down, far below the
  // limit.
  steps(40);
  EXPECT_LT(next.position().y, 2.0f);
}

}  // namespace
