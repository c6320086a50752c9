#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/loop/EngineSystem.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PhysicsWorld.h"

namespace fb {

class Collider;
class Component;
class Object;
class Rigidbody;
class SceneObject;

// Ties the scene's Rigidbody and Collider components to one physics world per scene. Each
// fixed step it pushes the transforms that code moved into the world, steps it, writes the
// dynamic bodies back into their objects and hands the step's contacts to the components of
// the objects involved.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The current scene's world; a scene that wants another gravity sets it here.
  PhysicsWorld& world() { return *world_; }
  const PhysicsWorld& world() const { return *world_; }
  const Scene* scene() const { return scene_; }

  void physicsStep(Engine& engine, float dt) override;
  void sceneUnloading(Scene& scene) override;
  void sceneLoaded(Scene& scene) override;

  // Shapes and bodies carry their component's handle, so that a contact naming a component
  // destroyed meanwhile resolves to nothing instead of to freed memory.
  static uint64_t packHandle(const Object& object);
  static Object* resolveHandle(uint64_t packed);

  // Bookkeeping for the components.
  bool accepts(const Component& component) const;
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  // Colliders that moved with this body look for their new body before the next step.
  void bodyRemoved(Rigidbody& body);
  // Reused for walks over a subtree's colliders when a body appears.
  std::vector<Collider*>& colliderScratch() { return colliderScratch_; }

 private:
  void pushTransforms();
  void readBack();
  void dispatchContacts();
  void deliver(const ContactEvent& event, bool sideA);
  static void notifyObject(SceneObject& receiver, const ContactEvent& event, Collider& other, Vec3 normal);

  std::unique_ptr<PhysicsWorld> world_;
  Scene* scene_ = nullptr;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  // A copy of the step's events: handlers may destroy shapes, which withdraws events from
  // the world's own list while it is being read.
  std::vector<ContactEvent> events_;
  std::vector<Collider*> colliderScratch_;
};

}  // namespace fb
