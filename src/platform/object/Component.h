#pragma once
#include <cstdint>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace fb {

class SceneObject;
class Scene;
class GameContext;
class Collider;
struct Collision;
struct ComponentType;
class Routine;
struct RoutineHandle;
// What each component type's static describe() is handed (platform/object/TypeBuilder.h).
template <class T>
class TypeBuilder;

// The moments a component type takes part in; found at registration from which of the
// virtual moments the type overrides, so the loop never calls an empty one.
enum Moment : uint32_t {
  kMomentUpdate = 1u << 0,
  kMomentLateUpdate = 1u << 1,
  kMomentFixedUpdate = 1u << 2,
};

// A behaviour attached to a scene object and called by the loop at fixed moments. The scene
// owns objects; objects own their components.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  // The engine as a component sees it: its services, the scenes to go to, pause. The
  // engine's own components that need more reach the whole engine through scene().
  GameContext& engine() const;
  // Absent for types made in code that were never registered.
  const ComponentType* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is shown in the hierarchy.
  bool isActiveAndEnabled() const { return active_; }

  // Moments. Creation runs once when the object is first shown in the hierarchy; start runs
  // right before the first per-frame call.
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onShow() {}
  virtual void onHide() {}
  virtual void onDestroy() {}
  virtual void onQuit() {}
  virtual void onTriggerBegin(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerEnd(Collider& other) {}
  virtual void onCollisionBegin(const Collision& contact) {}
  virtual void onCollisionStay(const Collision& contact) {}
  virtual void onCollisionEnd(const Collision& contact) {}

  // Timed routines belong to this component and end when its object is hidden or destroyed.
  RoutineHandle startRoutine(Routine&& routine);
  RoutineHandle startRoutine(std::string_view name);
  void stopAllRoutines();
  // Calls a registered step of this component by name after a delay in seconds.
  void invoke(std::string_view method, double delaySeconds);

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RoutineScheduler;  // counts the routines it runs for this component
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t moments_ = 0;
  bool enabled_ = true;
  bool active_ = false;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool listed_ = false;
  bool dead_ = false;
  int routineCount_ = 0;
};

// What a field holding a handle to a component of any type is declared with.
using AnyComponent = Component;

}  // namespace fb
