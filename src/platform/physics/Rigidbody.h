#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsIds.h"

namespace fb {

class PhysicsSystem;
class PhysicsWorld;

// Force and Acceleration act over one fixed step; Impulse and VelocityChange at once.
// Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Makes its object a simulated body: colliders on it and its children move with it.
// The fields may also be written directly; the next physics step picks the change up.
class Rigidbody : public Component {
 public:
  static void describe(TypeBuilder<Rigidbody>& type);
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  // Speed lost as v / (1 + drag * dt); read when the body is made (shown).
  float drag = 0.0f;
  float angularDrag = 0.05f;

  // Run-time changes reach the simulation at once.
  void setUseGravity(bool on);
  void setKinematic(bool on);
  void setMass(float m);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  void setAngularVelocity(Vec3 v);
  // In world axes, through the centre of mass.
  void addForce(Vec3 worldForce, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;

  void onShow() override;
  void onHide() override;
  void onDestroy() override;

  // Simulation plumbing.
  uint64_t bodyId = 0;
  BodyId body() const;
  bool hasBody() const { return bodyId != 0; }

 private:
  friend class PhysicsSystem;
  void createBody();
  void removeBody();
  void attachColliders();
  // Applies field writes made since the last step.
  void syncSettings();
  float validMass();
  PhysicsWorld* world() const;

  PhysicsSystem* system_ = nullptr;
  size_t listIndex_ = 0;
  uint64_t lastStamp_ = 0;
  float appliedMass_ = 1.0f;
  bool appliedGravity_ = true;
  bool appliedKinematic_ = false;
  bool appliedFreeze_ = false;
  bool massWarned_ = false;
};

}  // namespace fb
