#pragma once
#include "platform/EngineInternal.h"

// Inside of PhysicsWorld. Only the physics sources include this.
//
// Where each shape lives:
// - a solid shape of a body is a child of the body's compound shape;
// - a solid level collider is its own static object in Bullet's world;
// - a trigger of a kinematic or dynamic body is its own object in Bullet's world, which
//   never pushes; Bullet's broadphase pairs it, and the pair is tested exactly here;
// - a trigger of the level (or of a static body) is a leaf of the trigger tree, never in
//   Bullet's pair cache: only the shapes of moving bodies look for it.
// Bullet's pair filter drops, before a pair is ever stored, every pair that could not report.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerTree.h"

namespace fb {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

enum class Placement : uint8_t { None, BodyChild, WorldObject, TreeLeaf };

struct ShapeRecord {
  uint32_t generation = 0;
  bool alive = false;
  ShapeGeometry geometry;
  bool trigger = false;
  bool enabled = true;
  uint64_t userData = 0;
  uint32_t body = kNoSlot;
  // Relative to the body, or in the world for a level collider; without the centre offset.
  btTransform pose = btTransform::getIdentity();
  std::unique_ptr<btConvexInternalShape> collisionShape;
  // Made when the shape first needs to be an object of its own in Bullet's world.
  std::unique_ptr<btCollisionObject> object;
  Placement placement = Placement::None;
  // Tree leaves: where the shape is in the world and the tight box around it.
  btDbvtNode* leaf = nullptr;
  btTransform worldTransform = btTransform::getIdentity();
  btVector3 aabbMin{0, 0, 0};
  btVector3 aabbMax{0, 0, 0};
  // A level collider that code has moved becomes a kinematic object, so that it wakes
  // the bodies it runs into.
  bool movedByCode = false;
};

struct BodyRecord {
  uint32_t generation = 0;
  bool alive = false;
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;
  bool useGravity = true;
  bool lockRotation = false;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  uint64_t userData = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigidBody;
  std::vector<uint32_t> shapes;
  // Pairs depend on the body's kind and on its solid shapes: after either changes, the
  // body goes back through Bullet's broadphase before the next step.
  bool needsReinsert = false;
  bool movedByCode = false;
};

// What the pair filter and the trigger tests need to know about a Bullet object.
struct ObjectSide {
  uint32_t body = kNoSlot;
  bool moving = false;   // belongs to a kinematic or dynamic body
  bool dynamic = false;  // belongs to a dynamic body
  bool trigger = false;
};

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
  Impl();
  ~Impl() override;

  // Bullet calls this before it stores a pair.
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  // ---- records
  BodyRecord* body(BodyId id);
  const BodyRecord* body(BodyId id) const;
  ShapeRecord* shape(ShapeId id);
  const ShapeRecord* shape(ShapeId id) const;
  BodyId bodyId(uint32_t slot) const { return BodyId{slot, bodies[slot].generation}; }
  ShapeId shapeId(uint32_t slot) const { return ShapeId{slot, shapes[slot].generation}; }
  uint32_t newBodySlot();
  uint32_t newShapeSlot();
  void freeShapeSlot(uint32_t slot);
  void freeBodySlot(uint32_t slot);

  // ---- placement of shapes
  Placement placementFor(const ShapeRecord& record) const;
  void attach(uint32_t shapeSlot);
  void detach(uint32_t shapeSlot);
  void attachAll(BodyRecord& record);
  void detachAll(BodyRecord& record);
  btCollisionObject& objectOf(uint32_t shapeSlot);
  int childIndexOf(const BodyRecord& record, const btCollisionShape* shape) const;
  // Where the shape's geometry is in the world now.
  btTransform placedTransform(const ShapeRecord& record) const;
  void placeLeaf(uint32_t shapeSlot);
  void placeWorldObject(uint32_t shapeSlot);
  void markMovedByCode(ShapeRecord& record);
  void wakeTouching(const btCollisionObject& object);

  // ---- bodies in Bullet
  void wakeBody(BodyRecord& record);
  void configureBody(BodyRecord& record);
  void updateMass(BodyRecord& record);
  void applyGravity(BodyRecord& record);
  void reinsert(BodyRecord& record);
  void bodyMoved(uint32_t bodySlot);
  void setDampingStep(float dt);
  void applyDamping(BodyRecord& record);

  // ---- the step
  void prepareBodies();
  void findTreeOverlaps(uint32_t bodySlot);
  void testTriggerPair(const btCollisionObject& x, const btCollisionObject& y);
  void collectCollisions();
  ObjectSide sideOf(const btCollisionObject& object) const;
  uint32_t shapeSlotOf(const btCollisionObject& object, int childIndex) const;
  void addSample(uint32_t slotA, uint32_t slotB, bool trigger, const btVector3& pointOnB, const btVector3& normalOnB,
                 btScalar distance);

  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

  std::vector<BodyRecord> bodies;
  std::vector<ShapeRecord> shapes;
  std::vector<uint32_t> freeBodies;
  std::vector<uint32_t> freeShapes;
  btVector3 gravity{0, btScalar(-9.81), 0};
  // The step length the bodies' damping was converted for.
  float dampingStep = 0.02f;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  TriggerTree triggerTree;
  ContactTracker contacts;
};

}  // namespace fb
