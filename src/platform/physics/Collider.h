#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/ShapeDef.h"

namespace fb {

class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;
class SceneObject;

// The shape of an object for contacts. Without a body in it or above it, a collider is
// static and follows its object when code moves it. A collider that is switched off, or
// whose object is hidden, has no shape and so no contacts. The fields may also be written
// directly; the next physics step picks the change up.
class Collider : public Component {
 public:
  Vec3 center{0.0f};
  bool isTrigger = false;

  void setTrigger(bool on);
  void setCenter(Vec3 c);
  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;

  void onShow() override;
  void onHide() override;
  void onDestroy() override;

  // Simulation plumbing.
  uint64_t shapeId = 0;
  ShapeId shape() const;
  // Sends the current size and centre to the simulation.
  virtual void shapeChanged();
  // The size in the collider's own frame, before its object's scale.
  virtual ShapeGeometry geometry() const = 0;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;
  // Makes the shape again on the nearest body (or as a static one).
  void attach();
  void removeShape();
  void leave();
  // Pose, scale, body and settings that changed since the last step.
  void sync();
  Rigidbody* nearestBody() const;
  ShapeGeometry scaledGeometry() const;
  void placement(const Rigidbody* body, Vec3& position, Quat& rotation) const;
  PhysicsWorld* world() const;

  PhysicsSystem* system_ = nullptr;
  size_t listIndex_ = 0;
  Ref<Rigidbody> attached_;
  bool needsAttach_ = false;
  uint64_t lastStamp_ = 0;
  Vec3 placedPosition_{0.0f};
  Quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 placedScale_{1.0f};
  ShapeGeometry appliedGeometry_;
  bool appliedTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  static void describe(TypeBuilder<BoxCollider>& type);
  Vec3 size{1.0f, 1.0f, 1.0f};
  ShapeGeometry geometry() const override;
};

class SphereCollider : public Collider {
 public:
  static void describe(TypeBuilder<SphereCollider>& type);
  float radius = 0.5f;
  void setRadius(float r);
  ShapeGeometry geometry() const override;
};

// Along the object's y axis; height is the whole height, caps included.
class CapsuleCollider : public Collider {
 public:
  static void describe(TypeBuilder<CapsuleCollider>& type);
  float radius = 0.5f;
  float height = 2.0f;
  void setRadius(float r);
  ShapeGeometry geometry() const override;
};

// A solid contact as its receiver sees it.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vec3 point{0.0f};
  // Unit direction from the other collider towards the receiver: up for a body landing on
  // the ground.
  Vec3 normal{0.0f};
  // What was hit: the other body's object when there is a body, else the collider's own
  // object, so that a tag on a body's root counts for colliders on its children.
  SceneObject& object() const;
};

}  // namespace fb
