/*
 * Keeps one body in the physics world for as long as the component is shown, and carries settings,
 * velocities and forces to it. Showing creates the body from the public fields and claims the
 * colliders below it; hiding or destroying takes it out again. Code may write the fields directly,
 * so a second set of applied values records what the world was last told, and syncSettings sends
 * just the differences. PhysicsSystem calls that before each step, and the setters and addForce
 * call it at once.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/BodyDef.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace fb {

namespace {

// Friction of the default surface, so that a body knocked along the ground comes to rest
// instead of sliding for ever.
constexpr float kDefaultFriction = 0.6f;

// The index fills the upper 32 bits and the generation the lower: index 3, generation 2 packs to
// 0x300000002. body() must split it the same way.
uint64_t packBody(BodyId id) { return (uint64_t(id.index) << 32) | id.generation; }

bool isValidMass(float m) { return std::isfinite(m) && m > 0.0f; }

// Negative, NaN and infinite values all become 0, so a drag of -1 means no damping.
float nonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

BodyId Rigidbody::body() const { return BodyId{uint32_t(bodyId >> 32), uint32_t(bodyId & 0xffffffffu)}; }

PhysicsWorld* Rigidbody::world() const { return system_ && hasBody() ? &system_->world() : nullptr; }

// A bad mass is logged once per component, because syncSettings asks again on every step while the
// field stays bad.
float Rigidbody::validMass() {
  if (isValidMass(mass)) return mass;
  if (!massWarned_) {
    massWarned_ = true;
    engine().log().error(DataError{"Rigidbody on " + object().name(), "",
                                   "mass must be above 0, keeping " + std::to_string(appliedMass_)});
  }
  return appliedMass_;
}

void Rigidbody::onShow() { createBody(); }
void Rigidbody::onHide() { removeBody(); }
void Rigidbody::onDestroy() { removeBody(); }

void Rigidbody::createBody() {
  if (hasBody()) return;
  PhysicsSystem* system = scene().engine().system<PhysicsSystem>();
  // Without a physics system, or in a scene other than the system's current one, the component
  // stays without a body.
  if (!system || !system->accepts(*this)) return;
  system_ = system;
  SceneObject& o = object();
  BodyDef def;
  def.type = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  def.position = o.position();
  def.rotation = o.rotation();
  def.mass = validMass();
  def.useGravity = useGravity;
  def.lockRotation = freezeRotation;
  def.friction = kDefaultFriction;
  def.linearDamping = nonNegative(drag);
  def.angularDamping = nonNegative(angularDrag);
  def.userData = PhysicsSystem::packHandle(*this);
  bodyId = packBody(system_->world().createBody(def));
  appliedMass_ = def.mass;
  appliedGravity_ = useGravity;
  appliedKinematic_ = isKinematic;
  appliedFreeze_ = freezeRotation;
  // The body already starts at this pose, so the next step must not take it for a move by code.
  lastStamp_ = o.transformStamp();
  system_->addBody(*this);
  attachColliders();
}

void Rigidbody::attachColliders() {
  // Colliders below that were static, or moved with a body further up, now move with this
  // one; those nearer to another body stay where they are.
  std::vector<Collider*>& found = system_->colliderScratch();
  found.clear();
  object().getComponentsInChildren<Collider>(found);
  for (Collider* collider : found) {
    if (!collider->system_) continue;
    // A collider whose shape went with a removed body needs attaching even if its nearest body has
    // not changed since.
    if (collider->needsAttach_ || collider->nearestBody() != collider->attached_.get()) collider->attach();
  }
  found.clear();
}

// Colliders must drop their shape ids before destroyBody takes the shapes. A second call, as when
// onDestroy follows onHide, finds no body and does nothing.
void Rigidbody::removeBody() {
  if (!hasBody() || !system_) return;
  system_->bodyRemoved(*this);
  system_->world().destroyBody(body());
  system_->removeBody(*this);
  bodyId = 0;
}

// Needs a live body and system_, which callers check first.
void Rigidbody::syncSettings() {
  PhysicsWorld& w = system_->world();
  if (mass != appliedMass_) {
    const float m = validMass();
    // With 2 applied and -1 in the field, validMass returns 2, so the world is not touched.
    if (m != appliedMass_) {
      w.setMass(body(), m);
      appliedMass_ = m;
    }
  }
  if (useGravity != appliedGravity_) {
    w.setGravityEnabled(body(), useGravity);
    appliedGravity_ = useGravity;
  }
  if (isKinematic != appliedKinematic_) {
    w.setKinematic(body(), isKinematic);
    appliedKinematic_ = isKinematic;
  }
  if (freezeRotation != appliedFreeze_) {
    w.setLockRotation(body(), freezeRotation);
    appliedFreeze_ = freezeRotation;
  }
}

// Without a body the field alone changes, and createBody reads it later.
void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  if (hasBody()) syncSettings();
}

void Rigidbody::setKinematic(bool on) {
  isKinematic = on;
  if (hasBody()) syncSettings();
}

void Rigidbody::setMass(float m) {
  mass = m;
  if (hasBody()) syncSettings();
}

Vec3 Rigidbody::velocity() const {
  PhysicsWorld* w = world();
  return w ? w->bodyLinearVelocity(body()) : Vec3(0.0f);
}

// Dropped when there is no body; nothing is kept for a later one.
void Rigidbody::setVelocity(Vec3 v) {
  if (PhysicsWorld* w = world()) w->setBodyLinearVelocity(body(), v);
}

void Rigidbody::setAngularVelocity(Vec3 v) {
  if (PhysicsWorld* w = world()) w->setBodyAngularVelocity(body(), v);
}

// Each mode is turned into one impulse, so Force and Acceleration cover a single fixed step and
// must be repeated to keep pushing. VelocityChange multiplies by the mass the world uses: 3 on a
// mass of 2 gives impulse 6, which changes the velocity by 3.
void Rigidbody::addForce(Vec3 worldForce, ForceMode mode) {
  PhysicsWorld* w = world();
  if (!w) return;
  // Settings written directly since the last step (a kinematic switch, a new mass) count.
  syncSettings();
  const float step = Time::kFixedStep;
  Vec3 impulse = worldForce;
  switch (mode) {
    case ForceMode::Force:
      impulse = worldForce * step;
      break;
    case ForceMode::Impulse:
      break;
    case ForceMode::VelocityChange:
      impulse = worldForce * appliedMass_;
      break;
    case ForceMode::Acceleration:
      impulse = worldForce * (appliedMass_ * step);
      break;
  }
  w->applyImpulse(body(), impulse);
}

// False when there is no body.
bool Rigidbody::isSleeping() const {
  PhysicsWorld* w = world();
  return w && !w->isAwake(body());
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
  type.name("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag);
}

}  // namespace fb
