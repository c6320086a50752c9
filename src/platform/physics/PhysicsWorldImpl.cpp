/*
 * Runs bodies and shapes on a Bullet world and gathers what touches what as contact samples.
 * Records sit in slot arrays, and Bullet's objects carry the slot number in their user index,
 * which leads a callback back to its record. Ahead of a step, prepareBodies puts changed bodies
 * back into the world and tests moving shapes against the trigger tree. During it, the pair filter
 * and nearCallback part solid pairs from trigger pairs, and afterwards collectCollisions reads the
 * manifolds. All of these paths end in addSample, which feeds the contact tracker.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CollisionShapes.h"
#include "platform/physics/ShapeOverlap.h"

namespace fb {

namespace {

// What a Bullet object stands for, kept in its second user index.
constexpr int kBodyObject = 1;
constexpr int kShapeObject = 2;

// Friction multiplies across a pair, so level colliders count as 1 and a body's own
// friction is what it has against the level.
constexpr btScalar kLevelFriction = 1;

// A solid ball of radius 0.5, for the turning of a body that has no solid shape yet.
constexpr btScalar kBareInertiaPerMass = btScalar(0.1);

const btVector3 kZero(0, 0, 0);

// Boxes that only touch count as meeting; a gap on one axis is enough to part them.
bool boxesMeet(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
  return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
         minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

// Bullet scales velocity by (1 - d)^dt each step; bodies here lose speed as v / (1 + c dt),
// the usual game-engine drag, so the coefficient is converted for the step length.
btScalar bulletDamping(float damping, float dt) {
  // The negated tests also catch NaN, and a zero step, which would divide by zero below.
  if (!(damping > 0.0f) || !(dt > 0.0f)) {
    return 0;
  }
  // This solves (1 - d)^dt = 1 / (1 + c dt) for d. With c = 1 and dt = 0.02 it gives 1 - 1.02^-50,
  // about 0.63, and one step then keeps 1 / 1.02 of the speed.
  return btScalar(1.0 - std::pow(1.0 + double(dt) * damping, -1.0 / double(dt)));
}

}  // namespace

// Later parts keep raw pointers to earlier ones, so the order of creation matters: the dispatcher
// needs the configuration, and the world needs all four.
PhysicsWorld::Impl::Impl() {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  dispatcher->setNearCallback(&Impl::nearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  // With a callback set, Bullet asks it instead of comparing the group and mask bits of the two
  // objects.
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(this);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  // Level colliders sit still; they are refreshed when code moves them.
  world->setForceUpdateAllAabbs(false);
  world->setGravity(gravity);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world still reaches its objects while it shuts down, so they leave it first.
  for (ShapeRecord& record : shapes) {
    if (record.alive && record.placement == Placement::WorldObject) {
      world->removeCollisionObject(record.object.get());
    }
  }
  for (BodyRecord& record : bodies) {
    if (record.alive) {
      world->removeRigidBody(record.rigidBody.get());
    }
  }
  // The world goes while the dispatcher, broadphase and solver it points to still exist, and
  // before the records release their bodies and shapes.
  world.reset();
}

// ---- records ---------------------------------------------------------------------------

BodyRecord* PhysicsWorld::Impl::body(BodyId id) {
  // takeSlot never gives out generation 0, so an id that has it names nothing.
  if (id.generation == 0 || id.index >= bodies.size()) {
    return nullptr;
  }
  BodyRecord& record = bodies[id.index];
  // The slot may since have gone to another body, and the generation tells the two apart: once
  // slot 3 is freed at generation 4 and taken again at 5, the id {3, 4} finds nothing. The pointer
  // holds only until newBodySlot grows the array.
  return record.alive && record.generation == id.generation ? &record : nullptr;
}

const BodyRecord* PhysicsWorld::Impl::body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }

ShapeRecord* PhysicsWorld::Impl::shape(ShapeId id) {
  if (id.generation == 0 || id.index >= shapes.size()) {
    return nullptr;
  }
  ShapeRecord& record = shapes[id.index];
  return record.alive && record.generation == id.generation ? &record : nullptr;
}

const ShapeRecord* PhysicsWorld::Impl::shape(ShapeId id) const { return const_cast<Impl*>(this)->shape(id); }

namespace {

// Freed slots are reused first, the latest one before the others. Otherwise the array grows, which
// can move the records, so references taken before this call must not be used after it.
template <class Record>
uint32_t takeSlot(std::vector<Record>& records, std::vector<uint32_t>& freeSlots) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(records.size());
    records.emplace_back();
  }
  Record& record = records[slot];
  // The count skips 0 when it wraps: after UINT32_MAX comes 1.
  record.generation = record.generation == UINT32_MAX ? 1 : record.generation + 1;
  record.alive = true;
  return slot;
}

}  // namespace

uint32_t PhysicsWorld::Impl::newBodySlot() { return takeSlot(bodies, freeBodies); }
uint32_t PhysicsWorld::Impl::newShapeSlot() { return takeSlot(shapes, freeShapes); }

// The reset destroys the collision shape and the Bullet object, so the shape has to be detached
// first, or a compound or the world would keep a dangling pointer. The generation is carried over
// so that the next takeSlot raises it and old ids stay invalid.
void PhysicsWorld::Impl::freeShapeSlot(uint32_t slot) {
  ShapeRecord& record = shapes[slot];
  uint32_t generation = record.generation;
  record = ShapeRecord{};
  record.generation = generation;
  freeShapes.push_back(slot);
}

// The rigid body must be out of the world by now, because the reset destroys it together with its
// compound.
void PhysicsWorld::Impl::freeBodySlot(uint32_t slot) {
  BodyRecord& record = bodies[slot];
  uint32_t generation = record.generation;
  record = BodyRecord{};
  record.generation = generation;
  freeBodies.push_back(slot);
}

// ---- placement of shapes ---------------------------------------------------------------

Placement PhysicsWorld::Impl::placementFor(const ShapeRecord& record) const {
  if (!record.enabled) {
    return Placement::None;
  }
  if (record.body == kNoSlot) {
    return record.trigger ? Placement::TreeLeaf : Placement::WorldObject;
  }
  if (!record.trigger) {
    return Placement::BodyChild;
  }
  // The answer depends on the body's type, so a change to or from static means detaching the
  // triggers before it and attaching them after it.
  return bodies[record.body].type == BodyType::Static ? Placement::TreeLeaf : Placement::WorldObject;
}

btTransform PhysicsWorld::Impl::placedTransform(const ShapeRecord& record) const {
  if (record.body == kNoSlot) return withCenter(record.pose, record.geometry);
  return withCenter(bodies[record.body].rigidBody->getWorldTransform() * record.pose, record.geometry);
}

// Puts the shape where placementFor says and remembers that place, so that detach can undo it even
// after the trigger or enabled flag has changed. The shape must not be attached already, or it
// would be added a second time.
void PhysicsWorld::Impl::attach(uint32_t shapeSlot) {
  ShapeRecord& record = shapes[shapeSlot];
  record.placement = placementFor(record);
  switch (record.placement) {
    case Placement::BodyChild: {
      BodyRecord& owner = bodies[record.body];
      owner.compound->addChildShape(withCenter(record.pose, record.geometry), record.collisionShape.get());
      // A new solid child changes the inertia and the pairs the body may form; reinsert brings
      // both up to date.
      owner.needsReinsert = true;
      break;
    }
    case Placement::WorldObject:
      placeWorldObject(shapeSlot);
      break;
    case Placement::TreeLeaf:
      placeLeaf(shapeSlot);
      break;
    case Placement::None:
      break;
  }
}

// Works from the place stored by attach, not from the one the fields ask for now. record.body must
// still name the old owner, since the child is looked up in that body's compound.
void PhysicsWorld::Impl::detach(uint32_t shapeSlot) {
  ShapeRecord& record = shapes[shapeSlot];
  switch (record.placement) {
    case Placement::BodyChild: {
      BodyRecord& owner = bodies[record.body];
      wakeTouching(*owner.rigidBody);
      // Bullet fills the gap of a removed child with the last one, so an index cannot be
      // remembered and is searched for each time.
      int child = childIndexOf(owner, record.collisionShape.get());
      if (child >= 0) {
        owner.compound->removeChildShapeByIndex(child);
      }
      owner.needsReinsert = true;
      break;
    }
    case Placement::WorldObject:
      // Waking comes first, because removing the object drops the pairs that tell who was touching
      // it.
      wakeTouching(*record.object);
      world->removeCollisionObject(record.object.get());
      break;
    case Placement::TreeLeaf:
      triggerTree.remove(record.leaf);
      record.leaf = nullptr;
      break;
    case Placement::None:
      break;
  }
  record.placement = Placement::None;
}

// Neither this nor detachAll changes the body's shape list, so the two can stand around a change
// of the body's type.
void PhysicsWorld::Impl::attachAll(BodyRecord& record) {
  for (uint32_t slot : record.shapes) {
    attach(slot);
  }
}

void PhysicsWorld::Impl::detachAll(BodyRecord& record) {
  for (uint32_t slot : record.shapes) {
    detach(slot);
  }
}

// The object is made once and kept through later detaches. Callbacks rely on its user data: the
// pointer leads to this Impl, the first index is the shape's slot and the second tells a shape
// from a body.
btCollisionObject& PhysicsWorld::Impl::objectOf(uint32_t shapeSlot) {
  ShapeRecord& record = shapes[shapeSlot];
  if (!record.object) {
    record.object = std::make_unique<btCollisionObject>();
    record.object->setUserPointer(this);
    record.object->setUserIndex(static_cast<int>(shapeSlot));
    record.object->setUserIndex2(kShapeObject);
  }
  return *record.object;
}

int PhysicsWorld::Impl::childIndexOf(const BodyRecord& record, const btCollisionShape* child) const {
  for (int i = 0; i < record.compound->getNumChildShapes(); ++i) {
    if (record.compound->getChildShape(i) == child) {
      return i;
    }
  }
  return -1;
}

void PhysicsWorld::Impl::placeLeaf(uint32_t shapeSlot) {
  ShapeRecord& record = shapes[shapeSlot];
  record.worldTransform = placedTransform(record);
  record.collisionShape->getAabb(record.worldTransform, record.aabbMin, record.aabbMax);
  record.leaf = triggerTree.insert(static_cast<int>(shapeSlot), record.aabbMin, record.aabbMax);
}

void PhysicsWorld::Impl::placeWorldObject(uint32_t shapeSlot) {
  btCollisionObject& object = objectOf(shapeSlot);
  ShapeRecord& record = shapes[shapeSlot];
  object.setCollisionShape(record.collisionShape.get());
  btTransform placed = placedTransform(record);
  object.setWorldTransform(placed);
  object.setInterpolationWorldTransform(placed);
  if (record.trigger) {
    // Follows its body; it is tested here, never solved.
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else if (record.movedByCode) {
    // Being kept active, the object has its box refreshed by Bullet each step, so its pairs follow
    // it as it moves.
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep, so Bullet leaves its box alone each step; bodies still meet it.
    object.forceActivationState(ISLAND_SLEEPING);
  }
  object.setFriction(kLevelFriction);
  world->addCollisionObject(&object);
}

// The flag is stored even while the shape is out of the world; placeWorldObject reads it later.
// Triggers in the world need no change here, as they are kinematic already.
void PhysicsWorld::Impl::markMovedByCode(ShapeRecord& record) {
  if (record.movedByCode) {
    return;
  }
  record.movedByCode = true;
  if (record.placement == Placement::WorldObject && !record.trigger) {
    record.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    record.object->forceActivationState(DISABLE_DEACTIVATION);
  }
}

// A body asleep on a collider that goes away, or turns into a trigger, would otherwise hang
// in the air. Only pairs that can report are ever stored, so the pair list is short.
void PhysicsWorld::Impl::wakeTouching(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  // An object outside the world has no proxy and therefore no pairs.
  if (!proxy) {
    return;
  }
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    const btBroadphaseProxy* other = pair.m_pProxy0 == proxy   ? pair.m_pProxy1
                                     : pair.m_pProxy1 == proxy ? pair.m_pProxy0
                                                               : nullptr;
    if (other) {
      // Without the force argument, activate() passes over static and kinematic objects, so a
      // level collider that was put to sleep stays asleep.
      static_cast<btCollisionObject*>(other->m_clientObject)->activate();
    }
  }
}

// ---- bodies in Bullet ------------------------------------------------------------------

// Only dynamic bodies sleep; kinematic ones never do and static ones have nothing to wake.
void PhysicsWorld::Impl::wakeBody(BodyRecord& record) {
  if (record.type == BodyType::Dynamic) {
    record.rigidBody->activate(true);
  }
}

void PhysicsWorld::Impl::updateMass(BodyRecord& record) {
  btRigidBody& rigidBody = *record.rigidBody;
  // setMassProps marks a massless body static; the kind is ours to decide.
  int flags = rigidBody.getCollisionFlags();
  if (record.type == BodyType::Dynamic) {
    btScalar mass = record.mass;
    btVector3 inertia = kZero;
    // Bullet turns zero inertia into a zero inverse, which no torque can move, so a locked body
    // keeps its rotation.
    if (!record.lockRotation) {
      if (record.compound->getNumChildShapes() > 0) {
        record.compound->calculateLocalInertia(mass, inertia);
      } else {
        // A solid ball has 2/5 m r^2, which for r = 0.5 is 0.1 m: a mass of 2 gives 0.2 on each
        // axis. Zero here would keep the body from turning at all.
        inertia = btVector3(1, 1, 1) * (kBareInertiaPerMass * mass);
      }
    }
    rigidBody.setMassProps(mass, inertia);
  } else {
    rigidBody.setMassProps(0, kZero);
  }
  rigidBody.setCollisionFlags(flags);
  // The inertia along the world's axes follows from the local one and the rotation, so it is
  // worked out again after setMassProps.
  rigidBody.updateInertiaTensor();
  applyGravity(record);
}

void PhysicsWorld::Impl::applyGravity(BodyRecord& record) {
  bool pulled = record.useGravity && record.type == BodyType::Dynamic;
  record.rigidBody->setGravity(pulled ? gravity : kZero);
}

// Flags are settled before updateMass, which saves and restores whatever is set at that point.
void PhysicsWorld::Impl::configureBody(BodyRecord& record) {
  btRigidBody& rigidBody = *record.rigidBody;
  int flags =
      rigidBody.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  // A static body that code has moved is kinematic for Bullet only. Its record stays Static, and
  // the pair filter still counts it as not moving.
  bool kinematic = record.type == BodyType::Kinematic || (record.type == BodyType::Static && record.movedByCode);
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else if (record.type == BodyType::Static) {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  rigidBody.setCollisionFlags(flags);
  // Gravity is set body by body, so that sleeping bodies and switched-off ones keep theirs.
  rigidBody.setFlags(rigidBody.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigidBody.setAngularFactor(record.lockRotation ? 0 : 1);
  updateMass(record);
  if (kinematic) {
    rigidBody.forceActivationState(DISABLE_DEACTIVATION);
  } else if (record.type == BodyType::Dynamic) {
    // The state is forced because setActivationState would not leave DISABLE_DEACTIVATION, which a
    // body that was kinematic still has. Clearing the timer gives it the full wait before it may
    // sleep.
    rigidBody.forceActivationState(ACTIVE_TAG);
    rigidBody.setDeactivationTime(0);
  }
}

// Removal drops the stored pairs, and adding the body makes Bullet ask the filter afresh.
// configureBody runs in between because Bullet sorts static bodies from the rest by their flags at
// the moment of adding. A dynamic body comes back awake.
void PhysicsWorld::Impl::reinsert(BodyRecord& record) {
  btRigidBody* rigidBody = record.rigidBody.get();
  if (rigidBody->isInWorld()) {
    world->removeRigidBody(rigidBody);
  }
  configureBody(record);
  world->addRigidBody(rigidBody);
  record.needsReinsert = false;
}

// Only static bodies need this; triggers of the other types are placed anew by each prepareBodies.
void PhysicsWorld::Impl::bodyMoved(uint32_t bodySlot) {
  BodyRecord& record = bodies[bodySlot];
  if (record.type != BodyType::Static) {
    return;
  }
  if (!record.movedByCode) {
    record.movedByCode = true;
    record.needsReinsert = true;
  }
  // Bullet does not refresh the box of a sleeping static body, so it is done here at once.
  world->updateSingleAabb(record.rigidBody.get());
  for (uint32_t slot : record.shapes) {
    ShapeRecord& shapeRecord = shapes[slot];
    if (shapeRecord.placement != Placement::TreeLeaf) {
      continue;
    }
    // The old origin is read before it is overwritten, as the tree is given the displacement: a
    // move from x = 1 to x = 3 passes 2 along x.
    btVector3 before = shapeRecord.worldTransform.getOrigin();
    shapeRecord.worldTransform = placedTransform(shapeRecord);
    shapeRecord.collisionShape->getAabb(shapeRecord.worldTransform, shapeRecord.aabbMin, shapeRecord.aabbMax);
    triggerTree.move(shapeRecord.leaf, shapeRecord.aabbMin, shapeRecord.aabbMax,
                     shapeRecord.worldTransform.getOrigin() - before);
  }
}

// The converted damping holds for one step length only, so a new length means converting it again
// for each live body.
void PhysicsWorld::Impl::setDampingStep(float dt) {
  if (dt == dampingStep) {
    return;
  }
  dampingStep = dt;
  for (BodyRecord& record : bodies) {
    if (record.alive) {
      applyDamping(record);
    }
  }
}

void PhysicsWorld::Impl::applyDamping(BodyRecord& record) {
  record.rigidBody->setDamping(bulletDamping(record.linearDamping, dampingStep),
                               bulletDamping(record.angularDamping, dampingStep));
}

// ---- the step --------------------------------------------------------------------------

void PhysicsWorld::Impl::prepareBodies() {
  for (uint32_t slot = 0; slot < bodies.size(); ++slot) {
    BodyRecord& record = bodies[slot];
    if (!record.alive) {
      continue;
    }
    if (record.needsReinsert) {
      reinsert(record);
    }
    // Static bodies do not search, since their triggers are themselves leaves of the tree.
    if (record.type != BodyType::Static) {
      findTreeOverlaps(slot);
    }
  }
}

void PhysicsWorld::Impl::findTreeOverlaps(uint32_t bodySlot) {
  BodyRecord& record = bodies[bodySlot];
  const btTransform& placement = record.rigidBody->getWorldTransform();
  for (uint32_t slot : record.shapes) {
    ShapeRecord& own = shapes[slot];
    if (own.placement == Placement::None) {
      continue;
    }
    btTransform transform = withCenter(placement * own.pose, own.geometry);
    // This stands ahead of the empty-tree exit: a trigger object is not part of the rigid body, so
    // it has to be carried along even when the tree holds nothing.
    if (own.placement == Placement::WorldObject) {
      own.object->setWorldTransform(transform);
      own.object->setInterpolationWorldTransform(transform);
    }
    if (triggerTree.size() == 0) {
      continue;
    }
    btVector3 aabbMin;
    btVector3 aabbMax;
    own.collisionShape->getAabb(transform, aabbMin, aabbMax);
    triggerTree.query(aabbMin, aabbMax, [&](int otherSlot) {
      const ShapeRecord& other = shapes[otherSlot];
      // The tree may answer with boxes wider than the shape's own, so the tight box is tried
      // before the exact test.
      if (!boxesMeet(aabbMin, aabbMax, other.aabbMin, other.aabbMax)) {
        return;
      }
      Overlap overlap;
      if (testOverlap(*own.collisionShape, transform, *other.collisionShape, other.worldTransform, overlap)) {
        addSample(slot, static_cast<uint32_t>(otherSlot), true, overlap.pointOnB, overlap.normalOnB, overlap.distance);
      }
    });
  }
}

namespace {

struct Piece {
  uint32_t slot;
  const btConvexShape* shape;
  btTransform transform;
};

// The solid children of a body's compound, or the one shape of a shape object.
template <class Visit>
void forEachPiece(const btCollisionObject& object, Visit&& visit) {
  const btTransform& placement = object.getWorldTransform();
  if (object.getUserIndex2() == kBodyObject) {
    // The casts to btConvexShape below are unchecked and hold because a record's collisionShape is
    // a btConvexInternalShape. An empty compound yields no visits.
    const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      visit(Piece{static_cast<uint32_t>(child->getUserIndex()), static_cast<const btConvexShape*>(child),
                  placement * compound->getChildTransform(i)});
    }
    return;
  }
  visit(Piece{static_cast<uint32_t>(object.getUserIndex()),
              static_cast<const btConvexShape*>(object.getCollisionShape()), placement});
}

}  // namespace

// Each overlapping pair of pieces is reported by itself, so a trigger that reaches two shapes of
// one body gives two samples.
void PhysicsWorld::Impl::testTriggerPair(const btCollisionObject& x, const btCollisionObject& y) {
  forEachPiece(x, [&](const Piece& p) {
    btVector3 minP;
    btVector3 maxP;
    p.shape->getAabb(p.transform, minP, maxP);
    forEachPiece(y, [&](const Piece& q) {
      btVector3 minQ;
      btVector3 maxQ;
      q.shape->getAabb(q.transform, minQ, maxQ);
      if (!boxesMeet(minP, maxP, minQ, maxQ)) {
        return;
      }
      Overlap overlap;
      if (testOverlap(*p.shape, p.transform, *q.shape, q.transform, overlap)) {
        addSample(p.slot, q.slot, true, overlap.pointOnB, overlap.normalOnB, overlap.distance);
      }
    });
  });
}

// A pair with a trigger in it skips the default routine and so gets no manifold: the solver does
// not push it, and collectCollisions does not report it again. The Impl is read from x, which may
// be a body, so bodies need the user pointer set as well.
void PhysicsWorld::Impl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
  auto* x = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* y = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (x->hasContactResponse() && y->hasContactResponse()) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  static_cast<Impl*>(x->getUserPointer())->testTriggerPair(*x, *y);
}

uint32_t PhysicsWorld::Impl::shapeSlotOf(const btCollisionObject& object, int childIndex) const {
  if (object.getUserIndex2() != kBodyObject) {
    return static_cast<uint32_t>(object.getUserIndex());
  }
  const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
  int children = compound->getNumChildShapes();
  // An index that names no child is still clear when there is just one: -1 becomes 0. With three
  // children it gives kNoSlot, and collectCollisions drops the contact.
  if (childIndex < 0 || childIndex >= children) {
    if (children != 1) {
      return kNoSlot;
    }
    childIndex = 0;
  }
  return static_cast<uint32_t>(compound->getChildShape(childIndex)->getUserIndex());
}

void PhysicsWorld::Impl::collectCollisions() {
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject& body0 = *manifold->getBody0();
    const btCollisionObject& body1 = *manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      uint32_t slotA = shapeSlotOf(body0, point.m_index0);
      uint32_t slotB = shapeSlotOf(body1, point.m_index1);
      if (slotA == kNoSlot || slotB == kNoSlot) {
        continue;
      }
      addSample(slotA, slotB, false, point.m_positionWorldOnB, point.m_normalWorldOnB, point.getDistance());
    }
  }
}

// Motion goes by the record's type, not by Bullet's flags. A level shape keeps kNoSlot and counts
// as not moving.
ObjectSide PhysicsWorld::Impl::sideOf(const btCollisionObject& object) const {
  ObjectSide side;
  uint32_t body = kNoSlot;
  if (object.getUserIndex2() == kBodyObject) {
    body = static_cast<uint32_t>(object.getUserIndex());
  } else {
    const ShapeRecord& record = shapes[static_cast<uint32_t>(object.getUserIndex())];
    side.trigger = record.trigger;
    body = record.body;
  }
  if (body != kNoSlot) {
    side.body = body;
    side.moving = bodies[body].type != BodyType::Static;
    side.dynamic = bodies[body].type == BodyType::Dynamic;
  }
  return side;
}

// Solid pairs need a dynamic side, so a kinematic body against a static floor is dropped, while a
// kinematic body's trigger against another kinematic body is kept.
bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* x = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* y = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  for (const btCollisionObject* object : {x, y}) {
    // A body that has only triggers has an empty compound; its triggers are objects of their own
    // and still pair.
    if (object->getUserIndex2() == kBodyObject &&
        static_cast<const btCompoundShape*>(object->getCollisionShape())->getNumChildShapes() == 0) {
      return false;
    }
  }
  ObjectSide a = sideOf(*x);
  ObjectSide b = sideOf(*y);
  // Keeps a body's trigger from reporting that body's own solid shapes. Two level shapes share
  // kNoSlot, which must not pass for the same body.
  if (a.body != kNoSlot && a.body == b.body) {
    return false;
  }
  if (!a.moving && !b.moving) {
    return false;
  }
  if (a.trigger || b.trigger) {
    return true;
  }
  return a.dynamic || b.dynamic;
}

// With pointOnB at the origin, normalOnB (0, 1, 0) and a distance of -0.2, the sample's point is
// (0, -0.1, 0) and its normal (0, -1, 0), from a towards b.
void PhysicsWorld::Impl::addSample(uint32_t slotA, uint32_t slotB, bool trigger, const btVector3& pointOnB,
                                   const btVector3& normalOnB, btScalar distance) {
  const ShapeRecord& a = shapes[slotA];
  const ShapeRecord& b = shapes[slotB];
  ContactSample sample;
  sample.a = shapeId(slotA);
  sample.b = shapeId(slotB);
  sample.userA = a.userData;
  sample.userB = b.userData;
  sample.trigger = trigger;
  // Halfway between the two surfaces; Bullet's normal points from b back to a.
  sample.point = fromBullet(pointOnB + normalOnB * (distance * btScalar(0.5)));
  sample.normal = fromBullet(-normalOnB);
  sample.distance = static_cast<float>(distance);
  contacts.add(sample);
}

}  // namespace fb
