/*
 * Carries out calls on body and shape ids by looking up a slot record, changing it and passing the
 * change on to Bullet. Records hold the settings that code asked for, while poses and velocities
 * are read from the Bullet body itself. Changes to how a shape is placed follow one order: detach
 * it, edit the record, attach it again. step() runs the simulation between the contact tracker's
 * beginStep and endStep, which turns the pairs found into events. Several setters return early
 * when the value is the same, so repeating a call does not wake a sleeping body.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CollisionShapes.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace fb {

namespace {

// Stored in the second user index of a body's Bullet object, beside its slot in the first.
constexpr int kBodyObject = 1;

// One bad component replaces the whole vector, so the result never mixes given and fallback
// values.
Vec3 finiteOr(Vec3 v, Vec3 fallback) { return isFinite(v) ? v : fallback; }

// With a fallback of 1, an input of -2, 0, NaN or infinity gives 1, while 0.5 passes unchanged.
float positiveOr(float value, float fallback) { return std::isfinite(value) && value > 0.0f ? value : fallback; }

float nonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Defaulted here and not in the header, because unique_ptr can only delete Impl where its full
// definition is known.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return fromBullet(impl_->gravity); }

void PhysicsWorld::setGravity(Vec3 gravity) {
  assert(isFinite(gravity));
  impl_->gravity = toBullet(finiteOr(gravity, Vec3(0.0f)));
  impl_->world->setGravity(impl_->gravity);
  // Gravity is also applied body by body because each has its own useGravity setting. Sleeping
  // bodies are woken, or they would hang where they rest under the new pull. Slots that are not
  // alive are skipped.
  for (BodyRecord& record : impl_->bodies) {
    if (record.alive) {
      impl_->applyGravity(record);
      impl_->wakeBody(record);
    }
  }
}

// ---- bodies ----------------------------------------------------------------------------

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  // The asserts stop a debug build; with asserts compiled out, the fallbacks below replace the bad
  // values and a body is still made.
  assert(std::isfinite(def.mass) && def.mass > 0.0f);
  assert(isFinite(def.position));
  uint32_t slot = impl_->newBodySlot();
  BodyRecord& record = impl_->bodies[slot];
  record.type = def.type;
  record.mass = positiveOr(def.mass, 1.0f);
  record.useGravity = def.useGravity;
  record.lockRotation = def.lockRotation;
  record.linearDamping = nonNegative(def.linearDamping);
  record.angularDamping = nonNegative(def.angularDamping);
  record.userData = def.userData;
  // Bodies carry a handful of shapes, too few for the compound's own tree to pay.
  record.compound = std::make_unique<btCompoundShape>(false);
  // Mass 0 is only what Bullet is given at construction; the wanted mass is in the record. There
  // is no motion state, so the start pose comes from info and later poses are read straight from
  // the body.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, record.compound.get());
  info.m_startWorldTransform = toBullet(finiteOr(def.position, Vec3(0.0f)), def.rotation);
  info.m_friction = nonNegative(def.friction);
  record.rigidBody = std::make_unique<btRigidBody>(info);
  record.rigidBody->setUserPointer(impl_.get());
  // Together with the tag below, this leads from a Bullet object back to its record.
  record.rigidBody->setUserIndex(static_cast<int>(slot));
  record.rigidBody->setUserIndex2(kBodyObject);
  impl_->applyDamping(record);
  impl_->reinsert(record);
  return impl_->bodyId(slot);
}

void PhysicsWorld::destroyBody(BodyId id) {
  BodyRecord* record = impl_->body(id);
  if (!record) {
    return;
  }
  std::vector<uint32_t> owned;
  // The list is moved out first, so the loop walks a local copy that detaching and freeing cannot
  // change.
  owned.swap(record->shapes);
  for (uint32_t slot : owned) {
    // Contacts are forgotten while the slot still yields the id they were recorded under; freeing
    // comes last.
    impl_->contacts.forgetShape(impl_->shapeId(slot));
    impl_->detach(slot);
    impl_->freeShapeSlot(slot);
  }
  record = &impl_->bodies[id.index];
  // Bullet's world keeps a plain pointer to the body, so it has to be removed before the slot
  // gives the body up.
  if (record->rigidBody->isInWorld()) {
    impl_->world->removeRigidBody(record->rigidBody.get());
  }
  impl_->freeBodySlot(id.index);
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->body(id) != nullptr; }

Vec3 PhysicsWorld::bodyPosition(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  return record ? fromBullet(record->rigidBody->getWorldTransform().getOrigin()) : Vec3(0.0f);
}

Quat PhysicsWorld::bodyRotation(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  return record ? fromBullet(record->rigidBody->getWorldTransform().getRotation()) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A stale id reads back a default rotation here, which does no harm: setBodyTransform looks the id
// up again and ignores the call.
void PhysicsWorld::setBodyPosition(BodyId id, Vec3 position) { setBodyTransform(id, position, bodyRotation(id)); }

void PhysicsWorld::setBodyRotation(BodyId id, Quat rotation) { setBodyTransform(id, bodyPosition(id), rotation); }

void PhysicsWorld::setBodyTransform(BodyId id, Vec3 position, Quat rotation) {
  BodyRecord* record = impl_->body(id);
  if (!record || !isFinite(position)) {
    return;
  }
  btTransform transform = toBullet(position, rotation);
  btRigidBody& rigidBody = *record->rigidBody;
  // The comparison is exact. Writing the same pose every frame therefore leaves a resting body
  // asleep.
  if (transform == rigidBody.getWorldTransform()) {
    return;
  }
  rigidBody.setWorldTransform(transform);
  // A kinematic body keeps where it was, so that Bullet can tell how fast code moved it.
  if (record->type != BodyType::Kinematic) {
    rigidBody.setInterpolationWorldTransform(transform);
  }
  impl_->wakeBody(*record);
  impl_->bodyMoved(id.index);
}

Vec3 PhysicsWorld::bodyLinearVelocity(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  return record ? fromBullet(record->rigidBody->getLinearVelocity()) : Vec3(0.0f);
}

Vec3 PhysicsWorld::bodyAngularVelocity(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  return record ? fromBullet(record->rigidBody->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setBodyLinearVelocity(BodyId id, Vec3 velocity) {
  BodyRecord* record = impl_->body(id);
  if (!record || record->type != BodyType::Dynamic || !isFinite(velocity)) {
    return;
  }
  btVector3 value = toBullet(velocity);
  record->rigidBody->setLinearVelocity(value);
  // Setting a velocity of about zero does not wake the body, so code that keeps stopping a resting
  // body lets it sleep.
  if (!value.fuzzyZero()) {
    impl_->wakeBody(*record);
  }
}

void PhysicsWorld::setBodyAngularVelocity(BodyId id, Vec3 velocity) {
  BodyRecord* record = impl_->body(id);
  if (!record || record->type != BodyType::Dynamic || record->lockRotation || !isFinite(velocity)) {
    return;
  }
  btVector3 value = toBullet(velocity);
  record->rigidBody->setAngularVelocity(value);
  if (!value.fuzzyZero()) {
    impl_->wakeBody(*record);
  }
}

uint64_t PhysicsWorld::bodyUserData(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  return record ? record->userData : 0;
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  // A stale id answers Static, just as a real static body does; isValid tells the two apart.
  return record ? record->type : BodyType::Static;
}

void PhysicsWorld::applyImpulse(BodyId id, Vec3 worldImpulse) {
  BodyRecord* record = impl_->body(id);
  if (!record || record->type != BodyType::Dynamic || !isFinite(worldImpulse)) {
    return;
  }
  // The velocity changes by impulse over mass: an impulse of 10 on a body of mass 2 adds 5.
  record->rigidBody->applyCentralImpulse(toBullet(worldImpulse));
  impl_->wakeBody(*record);
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool enabled) {
  BodyRecord* record = impl_->body(id);
  if (!record || record->useGravity == enabled) {
    return;
  }
  record->useGravity = enabled;
  impl_->applyGravity(*record);
  impl_->wakeBody(*record);
}

bool PhysicsWorld::isGravityEnabled(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  return record && record->useGravity;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  BodyRecord* record = impl_->body(id);
  // There is no way back to static from here: a static body becomes kinematic or dynamic,
  // whichever is asked for.
  BodyType type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  if (!record || record->type == type) {
    return;
  }
  // A static body's triggers wait in the trigger tree; a moving body's are objects of
  // their own, so the shapes are placed again for the new kind.
  impl_->detachAll(*record);
  // The type changes between detaching and attaching, so shapes leave by the old type's rules and
  // are placed by the new one's.
  record->type = type;
  record->movedByCode = false;
  impl_->attachAll(*record);
  btRigidBody& rigidBody = *record->rigidBody;
  rigidBody.setLinearVelocity(btVector3(0, 0, 0));
  rigidBody.setAngularVelocity(btVector3(0, 0, 0));
  // Bullet derives a kinematic body's velocity from the gap between these two poses, so closing it
  // keeps an older move from counting as speed.
  rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
  record->needsReinsert = true;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
  BodyRecord* record = impl_->body(id);
  assert(std::isfinite(mass) && mass > 0.0f);
  // Unlike createBody, which falls back to 1, a bad mass here leaves the current one in place.
  if (!record || !(std::isfinite(mass) && mass > 0.0f)) {
    return;
  }
  record->mass = mass;
  impl_->updateMass(*record);
  impl_->wakeBody(*record);
}

float PhysicsWorld::mass(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  // Live bodies have a mass above zero, so 0 marks an id that no longer names one.
  return record ? record->mass : 0.0f;
}

void PhysicsWorld::setLockRotation(BodyId id, bool locked) {
  BodyRecord* record = impl_->body(id);
  if (!record || record->lockRotation == locked) {
    return;
  }
  record->lockRotation = locked;
  record->rigidBody->setAngularFactor(locked ? 0 : 1);
  // The angular factor only scales new turning impulses. Spin the body already has would carry on,
  // so it is cleared by hand.
  if (locked) {
    record->rigidBody->setAngularVelocity(btVector3(0, 0, 0));
  }
  impl_->updateMass(*record);
  impl_->wakeBody(*record);
}

void PhysicsWorld::wake(BodyId id) {
  BodyRecord* record = impl_->body(id);
  if (record) {
    impl_->wakeBody(*record);
  }
}

bool PhysicsWorld::isAwake(BodyId id) const {
  const BodyRecord* record = impl_->body(id);
  // PhysicsSystem::readBack skips bodies that are not awake, so a sleeping body's object is not
  // written to.
  return record && record->rigidBody->isActive();
}

// ---- shapes ----------------------------------------------------------------------------

ShapeId PhysicsWorld::createShape(BodyId bodyId, const ShapeDef& def, Vec3 localPosition, Quat localRotation) {
  uint32_t bodySlot = kNoSlot;
  // A null id asks for a level collider, but a stale one fails with a null shape id. Otherwise a
  // shape meant for a destroyed body would end up fixed in the world.
  if (!isNull(bodyId)) {
    if (!impl_->body(bodyId)) {
      return ShapeId{};
    }
    bodySlot = bodyId.index;
  }
  assert(isFinite(localPosition));
  uint32_t slot = impl_->newShapeSlot();
  ShapeRecord& record = impl_->shapes[slot];
  record.geometry = sanitizeGeometry(def.geometry());
  record.trigger = def.isTrigger;
  record.enabled = def.enabled;
  record.userData = def.userData;
  record.body = bodySlot;
  record.pose = toBullet(finiteOr(localPosition, Vec3(0.0f)), localRotation);
  record.collisionShape = makeCollisionShape(record.geometry);
  record.collisionShape->setUserIndex(static_cast<int>(slot));
  if (bodySlot != kNoSlot) {
    // destroyBody finds the shapes to free through this list.
    impl_->bodies[bodySlot].shapes.push_back(slot);
  }
  // Attaching is given only the slot and works from the record, so the record must be complete by
  // now.
  impl_->attach(slot);
  return impl_->shapeId(slot);
}

void PhysicsWorld::destroyShape(ShapeId id) {
  ShapeRecord* record = impl_->shape(id);
  if (!record) {
    return;
  }
  impl_->contacts.forgetShape(id);
  impl_->detach(id.index);
  if (record->body != kNoSlot) {
    std::vector<uint32_t>& owned = impl_->bodies[record->body].shapes;
    // Left in the list, the slot would be freed a second time when the body is destroyed.
    owned.erase(std::remove(owned.begin(), owned.end(), id.index), owned.end());
  }
  impl_->freeShapeSlot(id.index);
}

bool PhysicsWorld::isValid(ShapeId id) const { return impl_->shape(id) != nullptr; }

void PhysicsWorld::setShapeTransform(ShapeId id, Vec3 position, Quat rotation) {
  ShapeRecord* record = impl_->shape(id);
  if (!record || !isFinite(position)) {
    return;
  }
  btTransform pose = toBullet(position, rotation);
  if (pose == record->pose) {
    return;
  }
  record->pose = pose;
  switch (record->placement) {
    case Placement::BodyChild: {
      BodyRecord& owner = impl_->bodies[record->body];
      // Looked up on each call because child positions are not stable: Bullet moves the last child
      // into the place of a removed one.
      int child = impl_->childIndexOf(owner, record->collisionShape.get());
      owner.compound->updateChildTransform(child, withCenter(pose, record->geometry));
      // Moving a child changes how the body's mass is spread, and a sleeping body may have lost
      // its support.
      impl_->updateMass(owner);
      impl_->wakeBody(owner);
      if (owner.type == BodyType::Static) {
        impl_->world->updateSingleAabb(owner.rigidBody.get());
      }
      break;
    }
    case Placement::WorldObject:
      // A moving body's trigger follows the body at the next step.
      if (record->body == kNoSlot) {
        impl_->markMovedByCode(*record);
        btTransform placed = withCenter(pose, record->geometry);
        record->object->setWorldTransform(placed);
        impl_->world->updateSingleAabb(record->object.get());
      }
      break;
    case Placement::TreeLeaf: {
      // The old origin is kept because the tree wants the displacement as well as the new bounds:
      // going from x = 1 to x = 4 passes 3 along x.
      btVector3 before = record->worldTransform.getOrigin();
      record->worldTransform = impl_->placedTransform(*record);
      record->collisionShape->getAabb(record->worldTransform, record->aabbMin, record->aabbMax);
      impl_->triggerTree.move(record->leaf, record->aabbMin, record->aabbMax,
                              record->worldTransform.getOrigin() - before);
      break;
    }
    // The new pose is already in the record and is used when the shape is next attached.
    case Placement::None:
      break;
  }
}

void PhysicsWorld::setShapeTrigger(ShapeId id, bool isTrigger) {
  ShapeRecord* record = impl_->shape(id);
  if (!record || record->trigger == isTrigger) {
    return;
  }
  // Detached while the record still describes the old kind. The tracker keeps the shape's pairs,
  // unlike when it is disabled, so the next step is compared against them.
  impl_->detach(id.index);
  record->trigger = isTrigger;
  impl_->attach(id.index);
}

void PhysicsWorld::setShapeEnabled(ShapeId id, bool enabled) {
  ShapeRecord* record = impl_->shape(id);
  if (!record || record->enabled == enabled) {
    return;
  }
  if (!enabled) {
    impl_->contacts.forgetShape(id);
  }
  impl_->detach(id.index);
  record->enabled = enabled;
  // Runs for a disabled shape too, as in createShape, so attach sees the flag either way.
  impl_->attach(id.index);
}

void PhysicsWorld::setShapeGeometry(ShapeId id, const ShapeGeometry& geometry) {
  ShapeRecord* record = impl_->shape(id);
  if (!record) {
    return;
  }
  impl_->detach(id.index);
  record->geometry = sanitizeGeometry(geometry);
  // The object, if any, still points at the old shape until it is placed again below.
  std::unique_ptr<btConvexInternalShape> replaced = makeCollisionShape(record->geometry);
  replaced->setUserIndex(static_cast<int>(id.index));
  // This destroys the old Bullet shape, so it must follow the detach: a body's compound refers to
  // its children by plain pointer.
  record->collisionShape = std::move(replaced);
  impl_->attach(id.index);
  if (record->body != kNoSlot) {
    // A body resting on a box that has just shrunk would otherwise stay asleep in mid-air.
    impl_->wakeBody(impl_->bodies[record->body]);
  }
}

BodyId PhysicsWorld::shapeBody(ShapeId id) const {
  const ShapeRecord* record = impl_->shape(id);
  if (!record || record->body == kNoSlot) {
    // A level collider and a stale shape id both give the null body id.
    return BodyId{};
  }
  return impl_->bodyId(record->body);
}

uint64_t PhysicsWorld::shapeUserData(ShapeId id) const {
  const ShapeRecord* record = impl_->shape(id);
  return record ? record->userData : 0;
}

bool PhysicsWorld::isShapeTrigger(ShapeId id) const {
  const ShapeRecord* record = impl_->shape(id);
  return record && record->trigger;
}

bool PhysicsWorld::isShapeEnabled(ShapeId id) const {
  const ShapeRecord* record = impl_->shape(id);
  return record && record->enabled;
}

ShapeGeometry PhysicsWorld::shapeGeometry(ShapeId id) const {
  const ShapeRecord* record = impl_->shape(id);
  return record ? record->geometry : ShapeGeometry{};
}

// ---- stepping --------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
  assert(std::isfinite(dt) && dt > 0.0f);
  // A bad dt returns before beginStep, so the events of the last good step stay readable.
  if (!(std::isfinite(dt) && dt > 0.0f)) {
    return;
  }
  Impl& impl = *impl_;
  impl.contacts.beginStep();
  impl.setDampingStep(dt);
  impl.prepareBodies();
  // One step of exactly dt: the frame loop already keeps the fixed rate.
  impl.world->stepSimulation(dt, 0, dt);
  // Read after the simulation, yet the contacts belong to the starting poses, because Bullet
  // detects collisions before it moves the bodies.
  impl.collectCollisions();
  impl.triggerTree.rebalance();
  impl.contacts.endStep();
}

// The list behind this reference changes at the next step and when a shape is destroyed or
// disabled, so copy it before running code that might do either.
const std::vector<ContactEvent>& PhysicsWorld::contactEvents() const { return impl_->contacts.events(); }

}  // namespace fb
