#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyDef.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/ShapeDef.h"

namespace fb {

// The physics world on Bullet, used through ids and small definition structs.
//
// A body is a rigid body; shapes are its colliders. A shape created without a body is a
// collider of the level, placed in world space and moved only by code. Contacts are found
// once per step() at the poses the step starts from (transforms set by code before the step
// included), then read from contactEvents() until the next step. A pair reports only when
// at least one side belongs to a kinematic or dynamic body: colliders without one never
// report against each other, and a body's own shapes never report against each other. A
// pair where either shape is a trigger is an overlap; other pairs are collisions, which
// also need one side to be dynamic (a kinematic body pushes, but does not collide with, the
// level).
//
// Ids that outlived their object are caught: queries on them give defaults and changes
// are ignored.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  BodyId createBody(const BodyDef& def);
  // Its shapes go with it, silently.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;

  // An absent body makes a level collider, and then the local pose is its world pose.
  ShapeId createShape(BodyId body, const ShapeDef& def, Vec3 localPosition = Vec3(0.0f),
                      Quat localRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));
  void destroyShape(ShapeId shape);
  bool isValid(ShapeId shape) const;

  // The pose relative to the body, or the world pose of a level collider.
  void setShapeTransform(ShapeId shape, Vec3 position, Quat rotation);
  void setShapeTrigger(ShapeId shape, bool isTrigger);
  // A disabled shape takes part in nothing; switching it off ends its pairs silently.
  void setShapeEnabled(ShapeId shape, bool enabled);
  void setShapeGeometry(ShapeId shape, const ShapeGeometry& geometry);

  BodyId shapeBody(ShapeId shape) const;
  uint64_t shapeUserData(ShapeId shape) const;
  bool isShapeTrigger(ShapeId shape) const;
  bool isShapeEnabled(ShapeId shape) const;
  ShapeGeometry shapeGeometry(ShapeId shape) const;

  Vec3 bodyPosition(BodyId body) const;
  Quat bodyRotation(BodyId body) const;
  void setBodyPosition(BodyId body, Vec3 position);
  void setBodyRotation(BodyId body, Quat rotation);
  void setBodyTransform(BodyId body, Vec3 position, Quat rotation);
  Vec3 bodyLinearVelocity(BodyId body) const;
  Vec3 bodyAngularVelocity(BodyId body) const;
  // Kinematic and static bodies take their velocity from how code moves them.
  void setBodyLinearVelocity(BodyId body, Vec3 velocity);
  // Radians per second about each world axis; ignored while the rotation is locked.
  void setBodyAngularVelocity(BodyId body, Vec3 velocity);
  uint64_t bodyUserData(BodyId body) const;
  BodyType bodyType(BodyId body) const;

  // An instant change of momentum through the centre of mass; dynamic bodies only.
  void applyImpulse(BodyId body, Vec3 worldImpulse);
  void setGravityEnabled(BodyId body, bool enabled);
  bool isGravityEnabled(BodyId body) const;
  // True makes the body kinematic, false makes it dynamic; either way it starts at rest.
  void setKinematic(BodyId body, bool kinematic);
  void setMass(BodyId body, float mass);
  float mass(BodyId body) const;
  void setLockRotation(BodyId body, bool locked);
  // Bodies at rest fall asleep; anything code changes on a body wakes it.
  void wake(BodyId body);
  bool isAwake(BodyId body) const;

  // One fixed step of dt seconds.
  void step(float dt);
  const std::vector<ContactEvent>& contactEvents() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fb
