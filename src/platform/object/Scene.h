#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace fb {

class Engine;
class SceneHost;
class RoutineScheduler;
struct MethodInfo;

// Owns the objects of one loaded scene and walks them through their moments. Spawns and
// destroys during a walk are applied so that no walk skips or repeats a component: new
// components join the walks from the next frame, destroyed ones are skipped at once and
// freed at the end of the frame.
class Scene {
 public:
  // An inert scene holds template roots: its objects never come to life.
  Scene(SceneHost& host, std::string name, int buildIndex, bool inert = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  SceneHost& host() const { return *host_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isInert() const { return inert_; }

  // A new object, not yet live: fill it, then bring it to life. Objects made while the
  // scene runs through createObject(name, parent, live = true) are live at once.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Runs the creation calls of every built object in these subtrees (all of them before
  // any first-active call), then shows them.
  void bringToLife(std::span<SceneObject* const> roots);
  void bringToLife(SceneObject& root) {
    SceneObject* r = &root;
    bringToLife(std::span<SceneObject* const>(&r, 1));
  }

  // Deep copy of a subtree; references inside it point into the copy. The copy is a new
  // top-level object at the given placement unless a parent is given, and it is live.
  SceneObject* instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);

  void destroy(SceneObject& object, double delaySeconds = 0);
  void destroyNow(SceneObject& object);
  void destroy(Component& component);

  SceneObject* find(std::string_view name, bool includeHidden = false) const;
  template <class T>
  T* findComponent(bool includeHidden = false) const;
  template <class T>
  void findComponents(std::vector<T*>& out, bool includeHidden = false) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;

  void invoke(Component& component, std::string_view method, double delaySeconds);

 private:
  // The frame's side of the scene is the engine's alone (object/SceneLoop.h); objects and
  // components report their own changes.
  friend class SceneLoop;
  friend class SceneObject;
  friend class Component;

  // The moments, called by the engine's frame in this order.
  void fixedUpdate();
  void update();
  void resumeRoutines();
  void lateUpdate();
  void endOfFrame();
  void quit();
  // Hides and destroys everything, with the usual calls.
  void unload();
  RoutineScheduler& routines() { return *routines_; }

  void componentAdded(Component& c);
  void activeChanged(SceneObject& object);
  void enabledChanged(Component& c);

  struct DelayedDestroy {
    Ref<SceneObject> object;
    double due;
  };
  struct DelayedCall {
    Ref<Component> component;
    const MethodInfo* method;
    double due;
    int64_t frame;
  };

  void wake(SceneObject& object);
  void wakeComponent(Component& c);
  void activate(Component& c);
  void deactivate(Component& c);
  void hideComponents(SceneObject& object);
  struct ActiveChange {
    std::vector<SceneObject*> subtree, shown, hidden;
  };
  void collect(SceneObject& root, std::vector<SceneObject*>& out) const;
  void walk(std::vector<Component*>& list, void (Component::*moment)());
  void freeDead();
  double now() const;

  SceneHost* host_;
  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool inert_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> updateList_;
  std::vector<Component*> lateList_;
  std::vector<Component*> fixedList_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> deadComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<SceneObject*> queuedDestroys_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<SceneObject*> scratch_;
  // One set of lists per depth of showing and hiding (a component woken or hidden may show or
  // hide others); a deque, so a deeper level added never moves the lists in use above it.
  std::deque<ActiveChange> activeChanges_;
  size_t activeDepth_ = 0;
  std::unique_ptr<RoutineScheduler> routines_;
  bool anyDead_ = false;
};

template <class T>
T* Scene::findComponent(bool includeHidden) const {
  for (const auto& o : objects_) {
    if (o->isDestroyed() || (!includeHidden && !o->activeInHierarchy())) continue;
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Scene::findComponents(std::vector<T*>& out, bool includeHidden) const {
  for (const auto& o : objects_) {
    if (o->isDestroyed() || (!includeHidden && !o->activeInHierarchy())) continue;
    o->getComponents<T>(out);
  }
}

}  // namespace fb
