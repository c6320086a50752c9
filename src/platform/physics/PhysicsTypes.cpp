#include <memory>

#include "platform/data/EngineTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace fb {

namespace {

// The shared collider fields, seen as fields of each concrete collider type.
template <class T, class M>
M T::*colliderField(M Collider::*member) {
  // A pointer to a base member converts to one of the derived class by itself; the wrapper only
  // gives field() the exact type it is asked for.
  return member;
}

template <class T>
TypeBuilder<T>& addColliderFields(TypeBuilder<T>& type) {
  return type.field("center", colliderField<T>(&Collider::center))
      .field("isTrigger", colliderField<T>(&Collider::isTrigger));
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& types) {
  types.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag);
  // The physics world's broad phase works in a bounded space; no level needs more than this.
  const FieldRange extent{0.0, 10000.0};
  addColliderFields(types.add<BoxCollider>("BoxCollider").field("size", &BoxCollider::size, extent));
  addColliderFields(types.add<SphereCollider>("SphereCollider").field("radius", &SphereCollider::radius, extent));
  addColliderFields(types.add<CapsuleCollider>("CapsuleCollider")
                        .field("radius", &CapsuleCollider::radius, extent)
                        .field("height", &CapsuleCollider::height, extent));
}

void installPhysicsSystem(Engine& engine) { engine.addSystem(std::make_unique<PhysicsSystem>()); }

}  // namespace fb
