#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

class Rigidbody;

// The shape of an object for contacts. Without a body in it or above it, a collider is
// static and follows its object when code moves it.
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
  virtual void shapeChanged();
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f, 1.0f, 1.0f};
  void setSize(Vec3 s);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void setRadius(float r);
};

// Along the object's y axis; height is the whole height, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  void setRadius(float r);
  void setHeight(float h);
};

// A solid contact as its receiver sees it.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  SceneObject& object() const { return collider->object(); }
};

}  // namespace fb
