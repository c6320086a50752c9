#include "platform/physics/PhysicsSystem.h"

#include <cassert>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace fb {

namespace {

// Enough for a busy level; the buffer keeps whatever size a scene needed once.
constexpr size_t kInitialEvents = 256;

template <class T>
void addTo(std::vector<T*>& list, T& item, size_t T::*index) {
  item.*index = list.size();
  list.push_back(&item);
}

// Swaps the last entry into the hole, so removal stays cheap however many there are.
template <class T>
void removeFrom(std::vector<T*>& list, T& item, size_t T::*index) {
  const size_t at = item.*index;
  assert(at < list.size() && list[at] == &item);
  if (at >= list.size() || list[at] != &item) return;
  T* last = list.back();
  list[at] = last;
  last->*index = at;
  list.pop_back();
  item.*index = 0;
}

bool isAlive(const Object& object) { return object.handleIndex() != 0; }

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) { events_.reserve(kInitialEvents); }

PhysicsSystem::~PhysicsSystem() {
  // Components outliving the system (never in the engine's own order) must not reach it.
  for (Rigidbody* body : bodies_) {
    body->system_ = nullptr;
    body->bodyId = 0;
  }
  for (Collider* collider : colliders_) {
    collider->system_ = nullptr;
    collider->shapeId = 0;
  }
}

uint64_t PhysicsSystem::packHandle(const Object& object) {
  return (uint64_t(object.handleIndex()) << 32) | object.handleGeneration();
}

Object* PhysicsSystem::resolveHandle(uint64_t packed) {
  return Object::resolve(uint32_t(packed >> 32), uint32_t(packed & 0xffffffffu));
}

bool PhysicsSystem::accepts(const Component& component) const { return scene_ == &component.scene(); }

void PhysicsSystem::addBody(Rigidbody& body) { addTo(bodies_, body, &Rigidbody::listIndex_); }
void PhysicsSystem::removeBody(Rigidbody& body) { removeFrom(bodies_, body, &Rigidbody::listIndex_); }
void PhysicsSystem::addCollider(Collider& collider) { addTo(colliders_, collider, &Collider::listIndex_); }
void PhysicsSystem::removeCollider(Collider& collider) { removeFrom(colliders_, collider, &Collider::listIndex_); }

void PhysicsSystem::bodyRemoved(Rigidbody& body) {
  for (Collider* collider : colliders_) {
    if (collider->attached_.get() != &body) continue;
    // The world takes a body's shapes with it.
    collider->shapeId = 0;
    collider->attached_ = nullptr;
    collider->needsAttach_ = true;
  }
}

void PhysicsSystem::sceneUnloading(Scene&) {
  // The scene's components leave the world as they are hidden during the unload.
}

void PhysicsSystem::sceneLoaded(Scene& scene) {
  // Anything still listed belonged to a scene that never unloaded its objects: forget it
  // rather than let it reach into the next world.
  for (Rigidbody* body : bodies_) body->bodyId = 0;
  for (Collider* collider : colliders_) {
    collider->shapeId = 0;
    collider->system_ = nullptr;
  }
  bodies_.clear();
  colliders_.clear();
  world_ = std::make_unique<PhysicsWorld>();
  scene_ = &scene;
}

void PhysicsSystem::physicsStep(Engine&, float dt) {
  pushTransforms();
  world_->step(dt);
  readBack();
  dispatchContacts();
}

void PhysicsSystem::pushTransforms() {
  for (Rigidbody* body : bodies_) {
    body->syncSettings();
    SceneObject& object = body->object();
    const uint64_t stamp = object.transformStamp();
    if (stamp == body->lastStamp_) continue;
    body->lastStamp_ = stamp;
    // Code moved it: a dynamic body is teleported and keeps its velocity; a kinematic one
    // sweeps there, so it pushes what it meets.
    world_->setBodyTransform(body->body(), object.position(), object.rotation());
  }
  for (Collider* collider : colliders_) collider->sync();
}

void PhysicsSystem::readBack() {
  for (Rigidbody* body : bodies_) {
    if (body->appliedKinematic_) continue;
    const BodyId id = body->body();
    if (!world_->isAwake(id)) continue;
    SceneObject& object = body->object();
    const Vec3 position = world_->bodyPosition(id);
    const Quat rotation = world_->bodyRotation(id);
    if (position != object.position()) object.setPosition(position);
    if (rotation != object.rotation()) object.setRotation(rotation);
    // What the simulation wrote is not a move by code.
    body->lastStamp_ = object.transformStamp();
  }
}

void PhysicsSystem::dispatchContacts() {
  const std::vector<ContactEvent>& events = world_->contactEvents();
  if (events.empty()) return;
  events_.assign(events.begin(), events.end());
  for (const ContactEvent& event : events_) {
    deliver(event, true);
    deliver(event, false);
  }
}

void PhysicsSystem::deliver(const ContactEvent& event, bool sideA) {
  // Resolved again for each side: the first side's handlers may have destroyed either.
  auto* self = dynamic_cast<Collider*>(resolveHandle(sideA ? event.userA : event.userB));
  auto* other = dynamic_cast<Collider*>(resolveHandle(sideA ? event.userB : event.userA));
  if (!self || !other) return;
  if (!self->object().activeInHierarchy() || !other->object().activeInHierarchy()) return;
  const Vec3 normal = sideA ? -event.normal : event.normal;
  SceneObject& own = self->object();
  notifyObject(own, event, *other, normal);
  Rigidbody* body = self->attachedRigidbody();
  if (body && &body->object() != &own && isAlive(*body)) notifyObject(body->object(), event, *other, normal);
}

void PhysicsSystem::notifyObject(SceneObject& receiver, const ContactEvent& event, Collider& other, Vec3 normal) {
  const Ref<Collider> otherRef(&other);
  // Handlers may add components (the list may grow and move) or destroy them: walk by
  // index over the ones there were, and stop once the object or the other side is gone.
  const size_t count = receiver.components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!receiver.activeInHierarchy() || !otherRef) return;
    if (!other.object().activeInHierarchy()) return;
    Component& c = *receiver.components()[i];
    if (!isAlive(c)) continue;
    if (event.trigger) {
      switch (event.phase) {
        case ContactPhase::Begin:
          c.onTriggerBegin(other);
          break;
        case ContactPhase::Stay:
          c.onTriggerStay(other);
          break;
        case ContactPhase::End:
          c.onTriggerEnd(other);
          break;
      }
      continue;
    }
    const Collision contact{&other, other.attachedRigidbody(), event.point, normal};
    switch (event.phase) {
      case ContactPhase::Begin:
        c.onCollisionBegin(contact);
        break;
      case ContactPhase::Stay:
        c.onCollisionStay(contact);
        break;
      case ContactPhase::End:
        c.onCollisionEnd(contact);
        break;
    }
  }
}

}  // namespace fb
