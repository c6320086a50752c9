#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace fb {
namespace {

constexpr float kDt = 0.02f;
const Quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

ShapeDef box(Vec3 size, uint64_t user, bool trigger = false) {
  ShapeDef def;
  def.kind = ShapeKind::Box;
  def.boxSize = size;
  def.userData = user;
  def.isTrigger = trigger;
  return def;
}

ShapeDef sphere(float radius, uint64_t user, bool trigger = false) {
  ShapeDef def;
  def.kind = ShapeKind::Sphere;
  def.radius = radius;
  def.userData = user;
  def.isTrigger = trigger;
  return def;
}

BodyDef floating(Vec3 position, BodyType type = BodyType::Dynamic) {
  BodyDef def;
  def.type = type;
  def.position = position;
  def.useGravity = false;
  return def;
}

bool names(const ContactEvent& event, uint64_t x, uint64_t y) {
  return (event.userA == x && event.userB == y) || (event.userA == y && event.userB == x);
}

// One letter per step for the pair of shapes carrying user data x and y: B, S or E when
// it began, stayed or ended as the expected kind (lower case when it came as the other
// kind), '.' for nothing. Two events of the pair in one step show as '!'.
std::string phases(PhysicsWorld& world, int steps, uint64_t x, uint64_t y, bool trigger) {
  std::string out;
  for (int i = 0; i < steps; ++i) {
    world.step(kDt);
    char letter = '.';
    for (const ContactEvent& event : world.contactEvents()) {
      if (!names(event, x, y)) continue;
      char c = event.phase == ContactPhase::Begin ? 'B' : event.phase == ContactPhase::Stay ? 'S' : 'E';
      if (event.trigger != trigger) c = static_cast<char>(c - 'A' + 'a');
      letter = letter == '.' ? c : '!';
    }
    out += letter;
  }
  return out;
}

std::string repeat(char c, int times) { return std::string(static_cast<size_t>(times), c); }

TEST(PhysicsWorldTest, BodyFallingOntoGroundBeginsOnceThenStays) {
  PhysicsWorld world;
  world.createShape(BodyId{}, box(Vec3(20.0f, 1.0f, 20.0f), 1), Vec3(0.0f, -0.5f, 0.0f));
  BodyDef def;
  def.position = Vec3(0.0f, 2.0f, 0.0f);
  BodyId body = world.createBody(def);
  world.createShape(body, box(Vec3(1.0f), 2));

  std::string seen = phases(world, 100, 1, 2, false);

  size_t begin = seen.find('B');
  ASSERT_NE(begin, std::string::npos) << seen;
  // Free fall of 1.5 m under 9.81 takes about 28 steps.
  EXPECT_NEAR(static_cast<double>(begin), 28.0, 2.0) << seen;
  EXPECT_EQ(seen, repeat('.', static_cast<int>(begin)) + "B" + repeat('S', 99 - static_cast<int>(begin)));
  EXPECT_NEAR(world.bodyPosition(body).y, 0.5f, 0.02f);

  const ContactEvent& last = world.contactEvents().front();
  EXPECT_FALSE(last.trigger);
  // The ground was made first, so it is side a and the normal points up from it.
  EXPECT_EQ(last.userA, 1u);
  EXPECT_NEAR(last.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(last.point.y, 0.0f, 0.02f);
}

// A body crossing a unit box at 0.1 m a step, from z = -5.05: its ball of radius 0.5
// overlaps the box while |z| <= 1, which is steps 41 to 60 of the poses the steps test.
struct CrossingCase {
  const char* name;
  bool movingTrigger;  // the moving ball is a trigger
  bool boxTrigger;     // the box it crosses is a trigger
  BodyType boxHolder;  // the box's body; Static with holderIsLevel means no body at all
  bool holderIsLevel;
};

class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TriggerCrossing, BeginsThenStaysEachStepThenEnds) {
  const CrossingCase& c = GetParam();
  PhysicsWorld world;
  BodyId holder = c.holderIsLevel ? BodyId{} : world.createBody(floating(Vec3(0.0f), c.boxHolder));
  world.createShape(holder, box(Vec3(1.0f), 1, c.boxTrigger));
  BodyId ball = world.createBody(floating(Vec3(0.0f, 0.0f, -5.05f)));
  world.createShape(ball, sphere(0.5f, 2, c.movingTrigger));
  world.setBodyLinearVelocity(ball, Vec3(0.0f, 0.0f, 5.0f));

  std::string seen = phases(world, 80, 1, 2, true);

  EXPECT_EQ(seen, repeat('.', 41) + "B" + repeat('S', 19) + "E" + repeat('.', 18));
  EXPECT_NEAR(world.bodyPosition(ball).z, 2.95f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerCrossing,
    ::testing::Values(CrossingCase{"BallThroughLevelTrigger", false, true, BodyType::Static, true},
                      CrossingCase{"TriggerBallThroughLevelSolid", true, false, BodyType::Static, true},
                      CrossingCase{"TriggerBallThroughLevelTrigger", true, true, BodyType::Static, true},
                      CrossingCase{"BallThroughStaticBodyTrigger", false, true, BodyType::Static, false},
                      CrossingCase{"BallThroughKinematicBodyTrigger", false, true, BodyType::Kinematic, false},
                      CrossingCase{"TriggerBallThroughKinematicBodySolid", true, false, BodyType::Kinematic, false}),
    [](const ::testing::TestParamInfo<CrossingCase>& test) { return std::string(test.param.name); });

TEST(PhysicsWorldTest, TriggerMovedByCodeOverSleepingBodyIsSeen) {
  PhysicsWorld world;
  world.createShape(BodyId{}, box(Vec3(20.0f, 1.0f, 20.0f), 1), Vec3(0.0f, -0.5f, 0.0f));
  BodyDef def;
  def.position = Vec3(0.0f, 0.5f, 0.0f);
  BodyId body = world.createBody(def);
  world.createShape(body, sphere(0.5f, 2));
  ShapeId trigger = world.createShape(BodyId{}, box(Vec3(1.0f), 3, true), Vec3(10.0f, 0.5f, 0.0f));
  for (int i = 0; i < 200 && world.isAwake(body); ++i) world.step(kDt);
  ASSERT_FALSE(world.isAwake(body));

  EXPECT_EQ(phases(world, 2, 2, 3, true), "..");
  world.setShapeTransform(trigger, Vec3(0.3f, 0.8f, 0.0f), kNoTurn);
  EXPECT_EQ(phases(world, 2, 2, 3, true), "BS");
  world.setShapeTransform(trigger, Vec3(-10.0f, 0.5f, 0.0f), kNoTurn);
  EXPECT_EQ(phases(world, 2, 2, 3, true), "E.");
}

TEST(PhysicsWorldTest, ColliderTurnedTriggerLetsRestingBodyFallThrough) {
  PhysicsWorld world;
  ShapeId platform = world.createShape(BodyId{}, box(Vec3(4.0f, 0.2f, 4.0f), 1));
  BodyDef def;
  def.position = Vec3(0.0f, 1.0f, 0.0f);
  BodyId body = world.createBody(def);
  world.createShape(body, sphere(0.5f, 2));
  // Long enough to fall asleep on it: switching must wake it.
  std::string resting = phases(world, 150, 1, 2, false);
  ASSERT_EQ(resting.find('E'), std::string::npos) << resting;
  EXPECT_NEAR(world.bodyPosition(body).y, 0.6f, 0.02f);
  ASSERT_FALSE(world.isAwake(body));

  world.setShapeTrigger(platform, true);
  // In the same step the collision ends and the overlap of the sunken ball begins.
  world.step(kDt);
  std::vector<ContactPhase> collision;
  std::vector<ContactPhase> overlap;
  for (const ContactEvent& event : world.contactEvents()) {
    if (names(event, 1, 2)) (event.trigger ? overlap : collision).push_back(event.phase);
  }
  EXPECT_EQ(collision, std::vector<ContactPhase>{ContactPhase::End});
  EXPECT_EQ(overlap, std::vector<ContactPhase>{ContactPhase::Begin});

  std::string after = phases(world, 60, 1, 2, true);
  size_t end = after.find('E');
  ASSERT_NE(end, std::string::npos) << after;
  EXPECT_EQ(after, repeat('S', static_cast<int>(end)) + "E" + repeat('.', 59 - static_cast<int>(end)));
  EXPECT_LT(world.bodyPosition(body).y, -0.6f);
}

TEST(PhysicsWorldTest, PairsWithoutAMovingBodyNeverReport) {
  PhysicsWorld world;
  // Everything overlaps everything at the origin.
  world.createShape(BodyId{}, box(Vec3(1.0f), 1, true));
  world.createShape(BodyId{}, box(Vec3(1.0f), 2, true));
  world.createShape(BodyId{}, box(Vec3(1.0f), 3));
  BodyId still = world.createBody(floating(Vec3(0.0f), BodyType::Static));
  world.createShape(still, box(Vec3(1.0f), 4));
  world.createShape(still, box(Vec3(1.0f), 5, true));
  // A kinematic body pushes but does not collide with the level.
  BodyId pusher = world.createBody(floating(Vec3(10.0f, 0.0f, 0.0f), BodyType::Kinematic));
  world.createShape(pusher, box(Vec3(1.0f), 6));
  world.createShape(BodyId{}, box(Vec3(1.0f), 7), Vec3(10.0f, 0.0f, 0.0f));
  // A body's own shapes never meet.
  BodyId runner = world.createBody(floating(Vec3(20.0f, 0.0f, 0.0f)));
  world.createShape(runner, sphere(0.5f, 8));
  world.createShape(runner, box(Vec3(1.0f), 9, true));

  for (int i = 0; i < 5; ++i) {
    world.step(kDt);
    EXPECT_TRUE(world.contactEvents().empty()) << "step " << i << ": " << world.contactEvents().size();
  }

  // The same kinematic body does report against a trigger.
  world.createShape(BodyId{}, box(Vec3(1.0f), 10, true), Vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(phases(world, 2, 6, 10, true), "BS");
}

TEST(PhysicsWorldTest, DisabledOrDestroyedShapeReportsNothing) {
  PhysicsWorld world;
  BodyId body = world.createBody(floating(Vec3(0.0f)));
  world.createShape(body, sphere(0.5f, 1));
  ShapeDef hidden = box(Vec3(1.0f), 2, true);
  hidden.enabled = false;
  ShapeId trigger = world.createShape(BodyId{}, hidden);

  EXPECT_EQ(phases(world, 3, 1, 2, true), "...");
  world.setShapeEnabled(trigger, true);
  EXPECT_EQ(phases(world, 2, 1, 2, true), "BS");

  // Switched off: the last step's events no longer name it, and no End follows.
  world.setShapeEnabled(trigger, false);
  EXPECT_TRUE(world.contactEvents().empty());
  EXPECT_EQ(phases(world, 3, 1, 2, true), "...");

  world.setShapeEnabled(trigger, true);
  EXPECT_EQ(phases(world, 2, 1, 2, true), "BS");
  world.destroyShape(trigger);
  EXPECT_TRUE(world.contactEvents().empty());
  EXPECT_FALSE(world.isValid(trigger));
  EXPECT_EQ(phases(world, 3, 1, 2, true), "...");
}

TEST(PhysicsWorldTest, ImpulseAndGravitySwitchChangeVelocity) {
  PhysicsWorld world;
  BodyDef def;
  def.mass = 2.0f;
  def.useGravity = false;
  BodyId body = world.createBody(def);
  world.createShape(body, sphere(0.5f, 1));

  world.applyImpulse(body, Vec3(4.0f, 0.0f, 0.0f));
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_NEAR(world.bodyLinearVelocity(body).x, 2.0f, 1e-4f);
  EXPECT_NEAR(world.bodyLinearVelocity(body).y, 0.0f, 1e-6f);
  EXPECT_NEAR(world.bodyPosition(body).x, 0.4f, 1e-4f);

  world.setGravityEnabled(body, true);
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_NEAR(world.bodyLinearVelocity(body).y, -9.81f * 0.2f, 1e-3f);

  world.setGravityEnabled(body, false);
  Vec3 before = world.bodyLinearVelocity(body);
  world.setMass(body, 4.0f);
  world.applyImpulse(body, Vec3(4.0f, 0.0f, 0.0f));
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_NEAR(world.bodyLinearVelocity(body).x, 3.0f, 1e-4f);
  EXPECT_NEAR(world.bodyLinearVelocity(body).y, before.y, 1e-5f);

  // Neither a kinematic body nor a locked rotation takes what would move it.
  world.setLockRotation(body, true);
  world.setBodyAngularVelocity(body, Vec3(0.0f, 5.0f, 0.0f));
  world.step(kDt);
  EXPECT_EQ(world.bodyAngularVelocity(body), Vec3(0.0f));
  world.setKinematic(body, true);
  world.applyImpulse(body, Vec3(0.0f, 100.0f, 0.0f));
  world.step(kDt);
  EXPECT_EQ(world.bodyLinearVelocity(body), Vec3(0.0f));
}

TEST(PhysicsWorldTest, GeometryChangedAtRunTimeIsUsedByTheNextStep) {
  PhysicsWorld world;
  BodyId body = world.createBody(floating(Vec3(0.0f)));
  world.createShape(body, sphere(0.5f, 1));
  ShapeId trigger = world.createShape(BodyId{}, box(Vec3(1.0f), 2, true), Vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(phases(world, 1, 1, 2, true), ".");
  ShapeGeometry wider = world.shapeGeometry(trigger);
  wider.boxSize = Vec3(3.2f, 1.0f, 1.0f);
  world.setShapeGeometry(trigger, wider);
  EXPECT_EQ(phases(world, 2, 1, 2, true), "BS");
  wider.center = Vec3(2.0f, 0.0f, 0.0f);
  world.setShapeGeometry(trigger, wider);
  EXPECT_EQ(phases(world, 1, 1, 2, true), "E");
}

TEST(PhysicsWorldTest, StaleIdsAreCaught) {
  PhysicsWorld world;
  EXPECT_FALSE(world.isValid(BodyId{}));
  BodyId first = world.createBody(defaultBodyDef());
  ShapeId shape = world.createShape(first, defaultShapeDef());
  world.destroyBody(first);
  EXPECT_FALSE(world.isValid(first));
  EXPECT_FALSE(world.isValid(shape));

  BodyId second = world.createBody(defaultBodyDef());
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second.generation, first.generation);
  // Nothing reaches the body that took the slot.
  world.setBodyPosition(first, Vec3(5.0f));
  world.destroyBody(first);
  EXPECT_TRUE(world.isValid(second));
  EXPECT_EQ(world.bodyPosition(second), Vec3(0.0f));
  EXPECT_TRUE(isNull(world.createShape(first, defaultShapeDef())));
  world.destroyShape(shape);
  world.step(kDt);
}

}  // namespace
}  // namespace fb
