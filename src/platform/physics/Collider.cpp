/*
 * Keeps a simulation shape in step with each shown collider. Showing one registers it with the
 * physics system and builds its shape on the nearest body at or above its object, or as a static
 * shape when there is none. From then on sync() compares the current pose, scale, trigger flag and
 * geometry with the values last sent and passes on only what differs. Hiding or destroying takes
 * the shape and the registration away. The box, sphere and capsule types add their unscaled
 * geometry and their field descriptions.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fb {

namespace {

// Index in the high half, generation in the low: index 3, generation 2 packs to 0x300000002, and
// shape() splits it again. A shapeId of 0 stands for no shape.
uint64_t packShape(ShapeId id) { return (uint64_t(id.index) << 32) | id.generation; }

bool sameGeometry(const ShapeGeometry& a, const ShapeGeometry& b) {
  return a.kind == b.kind && a.center == b.center && a.boxSize == b.boxSize && a.radius == b.radius &&
         a.height == b.height;
}

}  // namespace

ShapeId Collider::shape() const { return ShapeId{uint32_t(shapeId >> 32), uint32_t(shapeId & 0xffffffffu)}; }

PhysicsWorld* Collider::world() const { return system_ ? &system_->world() : nullptr; }

Rigidbody* Collider::attachedRigidbody() const { return attached_.get(); }

void Collider::onShow() {
  // A set system_ means already registered; going on would add the collider twice.
  if (system_) return;
  PhysicsSystem* system = scene().engine().system<PhysicsSystem>();
  if (!system || !system->accepts(*this)) return;
  system_ = system;
  system_->addCollider(*this);
  attach();
}

void Collider::onHide() { leave(); }
// After onHide() this finds system_ null and does nothing.
void Collider::onDestroy() { leave(); }

void Collider::leave() {
  if (!system_) return;
  // The shape must go while system_ is still set, because removeShape() reaches the world through
  // it.
  removeShape();
  system_->removeCollider(*this);
  system_ = nullptr;
  attached_ = nullptr;
  needsAttach_ = false;
}

Rigidbody* Collider::nearestBody() const {
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    Rigidbody* body = o->getComponent<Rigidbody>();
    // A Rigidbody whose body does not exist is passed over, and the search goes on upwards.
    if (body && body->hasBody()) return body;
  }
  return nullptr;
}

void Collider::placement(const Rigidbody* body, Vec3& position, Quat& rotation) const {
  const SceneObject& own = object();
  if (!body) {
    position = own.position();
    rotation = own.rotation();
    return;
  }
  // Built from the local transforms between this object and the body's, not from world
  // poses: the body's own moves then leave the result bit for bit the same, and the shape is
  // not touched (nor its body woken) each time the body is written back.
  const SceneObject& bodyObject = body->object();
  // Each step carries the offset into the next parent's frame. A collider at (1,0,0) under an
  // unrotated parent at (0,3,0) with scale 2 gives (1,0,0), then (2,3,0). On the body's own object
  // the loop does not run, leaving zero offset and no turn.
  Vec3 p(0.0f);
  Quat q = identityRotation();
  for (const SceneObject* o = &own; o && o != &bodyObject; o = o->parent()) {
    p = o->localPosition() + rotate(o->localRotation(), o->localScale() * p);
    q = o->localRotation() * q;
  }
  // A body has a place and a turn but no size: its object's scale stretches the offsets.
  position = p * bodyObject.lossyScale();
  rotation = q;
}

ShapeGeometry Collider::scaledGeometry() const {
  ShapeGeometry g = geometry();
  const Vec3 scale = object().lossyScale();
  // A negative scale mirrors the centre but must not make a size negative.
  const Vec3 size = glm::abs(scale);
  g.center *= scale;
  switch (g.kind) {
    case ShapeKind::Box:
      g.boxSize *= size;
      break;
    case ShapeKind::Sphere:
      // A sphere stays round, so the largest axis decides: radius 0.5 under scale (1,-3,2) becomes
      // 1.5.
      g.radius *= std::max({size.x, size.y, size.z});
      break;
    case ShapeKind::Capsule:
      g.radius *= std::max(size.x, size.z);
      g.height *= size.y;
      break;
  }
  return g;
}

void Collider::removeShape() {
  if (shapeId != 0 && system_) system_->world().destroyShape(shape());
  shapeId = 0;
}

// Needs system_ set. Ends by recording everything it sent, so that the next sync() finds nothing
// to do.
void Collider::attach() {
  removeShape();
  Rigidbody* body = nearestBody();
  Vec3 position;
  Quat rotation;
  placement(body, position, rotation);
  const ShapeGeometry g = scaledGeometry();
  ShapeDef def;
  def.kind = g.kind;
  def.center = g.center;
  def.boxSize = g.boxSize;
  def.radius = g.radius;
  def.height = g.height;
  def.isTrigger = isTrigger;
  def.userData = PhysicsSystem::packHandle(*this);
  const BodyId bodyId = body ? body->body() : BodyId{};
  shapeId = packShape(system_->world().createShape(bodyId, def, position, rotation));
  attached_ = body;
  needsAttach_ = false;
  lastStamp_ = object().transformStamp();
  placedPosition_ = position;
  placedRotation_ = rotation;
  placedScale_ = object().lossyScale();
  appliedGeometry_ = geometry();
  appliedTrigger_ = isTrigger;
}

void Collider::sync() {
  if (needsAttach_) {
    attach();
    return;
  }
  PhysicsWorld& w = system_->world();
  const uint64_t stamp = object().transformStamp();
  // An unchanged stamp means neither this transform nor a parent's moved, which saves the walk up
  // the hierarchy.
  if (stamp != lastStamp_) {
    lastStamp_ = stamp;
    Rigidbody* body = nearestBody();
    // Moved under another body, or out from under one.
    if (body != attached_.get()) {
      attach();
      return;
    }
    Vec3 position;
    Quat rotation;
    placement(body, position, rotation);
    if (position != placedPosition_ || rotation != placedRotation_) {
      w.setShapeTransform(shape(), position, rotation);
      placedPosition_ = position;
      placedRotation_ = rotation;
    }
    if (object().lossyScale() != placedScale_) shapeChanged();
  }
  // Checked outside the stamp test, since writing a field directly leaves the stamp as it was.
  if (isTrigger != appliedTrigger_) setTrigger(isTrigger);
  if (!sameGeometry(geometry(), appliedGeometry_)) shapeChanged();
}

// Records the values even without a shape; attach() reads the fields afresh when it builds one.
void Collider::shapeChanged() {
  appliedGeometry_ = geometry();
  placedScale_ = object().lossyScale();
  if (PhysicsWorld* w = world(); w && shapeId != 0) w->setShapeGeometry(shape(), scaledGeometry());
}

void Collider::setTrigger(bool on) {
  isTrigger = on;
  appliedTrigger_ = on;
  if (PhysicsWorld* w = world(); w && shapeId != 0) w->setShapeTrigger(shape(), on);
}

void Collider::setCenter(Vec3 c) {
  center = c;
  shapeChanged();
}

ShapeGeometry BoxCollider::geometry() const {
  ShapeGeometry g;
  g.kind = ShapeKind::Box;
  g.center = center;
  g.boxSize = size;
  return g;
}

ShapeGeometry SphereCollider::geometry() const {
  ShapeGeometry g;
  g.kind = ShapeKind::Sphere;
  g.center = center;
  g.radius = radius;
  return g;
}

// Reaches the simulation at once, where a direct write to radius waits for sync().
void SphereCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

ShapeGeometry CapsuleCollider::geometry() const {
  ShapeGeometry g;
  g.kind = ShapeKind::Capsule;
  g.center = center;
  g.radius = radius;
  g.height = height;
  return g;
}

void CapsuleCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

// Without a rigidbody, collider must be set, as it is dereferenced.
SceneObject& Collision::object() const { return rigidbody ? rigidbody->object() : collider->object(); }

// The physics world's broad phase works in a bounded space; no level needs more than this.
constexpr FieldRange kExtent{0.0, 10000.0};

// center and isTrigger are members of Collider, which the builder accepts because it is a base of
// the described type.
void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
  type.name("BoxCollider")
      .field("size", &BoxCollider::size, kExtent)
      .field("center", &BoxCollider::center)
      .field("isTrigger", &BoxCollider::isTrigger);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
  type.name("SphereCollider")
      .field("radius", &SphereCollider::radius, kExtent)
      .field("center", &SphereCollider::center)
      .field("isTrigger", &SphereCollider::isTrigger);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
  type.name("CapsuleCollider")
      .field("radius", &CapsuleCollider::radius, kExtent)
      .field("height", &CapsuleCollider::height, kExtent)
      .field("center", &CapsuleCollider::center)
      .field("isTrigger", &CapsuleCollider::isTrigger);
}

}  // namespace fb
