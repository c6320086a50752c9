#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Makes its object a simulated body: colliders on it and its children move with it.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  float drag = 0.0f;
  float angularDrag = 0.05f;

  // Run-time changes reach the simulation at once.
  void setUseGravity(bool on);
  void setKinematic(bool on);
  void setMass(float m);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  void addForce(Vec3 worldForce, ForceMode mode = ForceMode::Force);
  void movePosition(Vec3 world);

  void onShow() override;
  void onHide() override;
  void onDestroy() override;

  // Simulation plumbing.
  uint64_t bodyId = 0;
};

}  // namespace fb
