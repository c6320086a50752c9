/*
 * Carries the objects of one scene from creation to release. Objects start quiet; bringToLife
 * marks them live, creates their components and then activates them, and activate enters each in
 * the lists that update, fixedUpdate and lateUpdate walk. Components are guarded by flags set
 * before the matching call, so a callback that re-enters the scene does not repeat it. Destroying
 * an object is split: destroy queues it, endOfFrame has destroyNow make the last calls, and
 * freeDead releases the memory once the raw pointer lists are purged.
 */
#include "platform/object/Scene.h"

#include <algorithm>

#include "platform/object/ObjectCopier.h"
#include "platform/object/RoutineScheduler.h"
#include "platform/object/SceneHost.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/Log.h"

namespace fb {

Scene::Scene(SceneHost& host, std::string name, int buildIndex, bool inert)
    : host_(&host),
      engine_(&host.application()),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      inert_(inert),
      routines_(std::make_unique<RoutineScheduler>()) {
  // A scene loaded at the end of frame N, or between frames, counts its routines' waits
  // from there, not from zero.
  routines_->setClock(host.sceneTime(), host.latestFrame());
}

Scene::~Scene() {
  // Routines hold pointers into components: end them first.
  routines_->clear();
}

double Scene::now() const { return host_->sceneTime(); }

// The object is held by pointer, so the returned reference survives later growth of objects_. It
// is not live yet, so attaching it here triggers no show calls, even under a live parent.
SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  if (parent) o.setParent(parent, false);
  return o;
}

// Parents come before their children in the output. Callers that refresh activeInHierarchy_ in
// this order depend on it, since each child reads its parent's fresh value.
void Scene::collect(SceneObject& root, std::vector<SceneObject*>& out) const {
  out.push_back(&root);
  for (SceneObject* c : root.children_) collect(*c, out);
}

void Scene::bringToLife(std::span<SceneObject* const> roots) {
  if (inert_) return;
  std::vector<SceneObject*> all;
  for (SceneObject* r : roots) collect(*r, all);
  for (SceneObject* o : all) {
    o->live_ = true;
    const SceneObject* p = o->parent_;
    o->refreshActiveInHierarchy(p ? p->activeInHierarchy_ : true);
  }
  // Every creation call of the batch before any object is shown, as a scene load expects.
  for (SceneObject* o : all) {
    // An object that is hidden now gets no creation call here; wake makes it when the object is
    // first shown.
    if (!o->activeInHierarchy_) continue;
    // The size is read again on each turn because onCreate may add components to this same object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.created_ && !c.dead_) {
        c.created_ = true;
        c.onCreate();
      }
    }
  }
  for (SceneObject* o : all) {
    if (!o->activeInHierarchy_ || o->destroyed_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // The object's flag is tested again for each component, since an onShow just before may have
      // hidden the object.
      if (c.enabled_ && !c.active_ && !c.dead_ && o->activeInHierarchy_) activate(c);
    }
  }
}

// Creates and shows a single component in one go, for objects that are already live. A destroyed
// component can still turn up here because it stays in its object's list until freeDead.
void Scene::wakeComponent(Component& c) {
  if (c.dead_) return;
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  // Checked after onCreate, which may have disabled the component, hidden its object or already
  // caused the activation.
  if (c.enabled_ && !c.active_ && c.object_->activeInHierarchy_) activate(c);
}

void Scene::wake(SceneObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    wakeComponent(*object.components_[i]);
  }
}

void Scene::activate(Component& c) {
  c.active_ = true;
  // A component enters the lists once in its life. Hiding leaves it there and walk skips it by
  // active_, so showing it again must not add a second entry, which would double its per-frame
  // calls.
  if (!c.listed_) {
    c.listed_ = true;
    if (c.moments_ & kMomentUpdate) updateList_.push_back(&c);
    if (c.moments_ & kMomentLateUpdate) lateList_.push_back(&c);
    if (c.moments_ & kMomentFixedUpdate) fixedList_.push_back(&c);
  }
  // onStart runs once per component. One hidden before its start is dropped from the queue by
  // update, which clears startQueued_ so that this test queues it again.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
  c.onShow();
}

void Scene::deactivate(Component& c) {
  c.active_ = false;
  // Routines belong to the object being shown: switching the component off leaves them be.
  const bool hidden = !c.object_->activeInHierarchy_;
  // stopAllOf scans the whole start order, so the count spares that scan for components without
  // routines.
  if (hidden && c.routineCount_ > 0) routines_->stopAllOf(c);
  c.onHide();
  if (hidden && c.routineCount_ > 0) routines_->stopAllOf(c);  // a routine started while hiding ends too
}

void Scene::hideComponents(SceneObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.active_)
      deactivate(c);
    else if (c.routineCount_ > 0)
      routines_->stopAllOf(c);  // switched off, but its routines still end with the object
  }
}

void Scene::componentAdded(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.live_ || inert_) return;
  if (o.activeInHierarchy_) wakeComponent(c);
}

void Scene::enabledChanged(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.live_ || o.destroyed_ || c.dead_) return;
  // A component not yet created is left alone: the pass that creates it reads enabled_ afterwards
  // and shows it then.
  if (c.enabled_ && o.activeInHierarchy_ && c.created_ && !c.active_) activate(c);
  if (!c.enabled_ && c.active_) deactivate(c);
}

// Showing and hiding happen in play (beams, hints, panels): the lists are kept between calls so
// that, once warm, they allocate nothing.
void Scene::activeChanged(SceneObject& object) {
  // A callback below may show or hide something else and re-enter here, so each nested call takes
  // the next level and gives it back at the end.
  if (activeDepth_ == activeChanges_.size()) activeChanges_.emplace_back();
  ActiveChange& change = activeChanges_[activeDepth_++];
  change.subtree.clear();
  change.shown.clear();
  change.hidden.clear();
  collect(object, change.subtree);
  // All flags are settled before any callback runs, so callbacks see the final state. An object
  // whose own switch is off lands in neither list: showing a parent with children A (on) and B
  // (off) wakes the parent and A only.
  for (SceneObject* o : change.subtree) {
    const bool was = o->activeInHierarchy_;
    o->refreshActiveInHierarchy(o->parent_ ? o->parent_->activeInHierarchy_ : true);
    if (was && !o->activeInHierarchy_) change.hidden.push_back(o);
    if (!was && o->activeInHierarchy_) change.shown.push_back(o);
  }
  for (SceneObject* o : change.hidden) hideComponents(*o);
  for (SceneObject* o : change.shown) wake(*o);
  --activeDepth_;
}

SceneObject* Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  SceneObject* copy = copySubtree(original, *this, nullptr);
  if (!copy) return nullptr;
  copy->setLocalPosition(position);
  copy->setLocalRotation(rotation);
  // The given placement is in world space, so it is kept while parenting: position (5,0,0) under
  // an unrotated, unscaled root parent at (2,0,0) becomes local (3,0,0). This happens before
  // bringToLife so that onCreate sees the final place.
  if (parent) copy->setParent(parent, true);
  bringToLife(*copy);
  return copy;
}

SceneObject* Scene::instantiate(const SceneObject& original, SceneObject* parent) {
  SceneObject* copy = copySubtree(original, *this, nullptr);
  if (!copy) return nullptr;
  // Here the copied local placement is kept and simply read relative to the new parent.
  if (parent) copy->setParent(parent, false);
  bringToLife(*copy);
  return copy;
}

void Scene::destroy(SceneObject& object, double delaySeconds) {
  if (object.destroyed_) return;
  if (delaySeconds > 0) {
    // The entry holds a weak handle, so an object destroyed sooner just drops out. At time 10 with
    // a delay of 2 it falls due at 12 and goes in the first endOfFrame from then on.
    delayedDestroys_.push_back(DelayedDestroy{&object, now() + delaySeconds});
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  queuedDestroys_.push_back(&object);
}

void Scene::destroyNow(SceneObject& object) {
  if (object.destroyed_) return;
  std::vector<SceneObject*> subtree;
  collect(object, subtree);
  // Hidden first, as far as the hide calls can tell: a routine they start ends at once.
  for (SceneObject* o : subtree) o->activeInHierarchy_ = false;
  for (SceneObject* o : subtree) hideComponents(*o);
  for (SceneObject* o : subtree) {
    // A hide or destroy call of an earlier object may have destroyed this one already through a
    // nested destroyNow.
    if (o->destroyed_) continue;
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.dead_) continue;
      c.dead_ = true;
      if (c.created_) c.onDestroy();
      if (c.routineCount_ > 0) routines_->stopAllOf(c);
      c.retireHandle();
    }
    o->retireHandle();
  }
  // Only the top object is unlinked. Its descendants keep their links and are released together
  // with it in freeDead.
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  anyDead_ = true;
}

// Makes the last calls at once but leaves the memory in place, because the walk lists and the
// start queue may still point at the component.
void Scene::destroy(Component& c) {
  if (c.dead_) return;
  if (c.active_) deactivate(c);
  c.dead_ = true;
  if (c.created_) c.onDestroy();
  if (c.routineCount_ > 0) routines_->stopAllOf(c);
  c.retireHandle();
  deadComponents_.push_back(&c);
  anyDead_ = true;
}

SceneObject* Scene::find(std::string_view name, bool includeHidden) const {
  for (const auto& o : objects_) {
    if (o->destroyed_ || o->name_ != name) continue;
    if (includeHidden || o->activeInHierarchy_) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
  return out;
}

void Scene::walk(std::vector<Component*>& list, void (Component::*moment)()) {
  // Components added during the walk join from the next frame. One shown since this frame's
  // starts ran (during a start, a routine or a physics step) waits for its own start: no
  // per-frame or per-step call may reach a component before its first-active call.
  const size_t count = list.size();
  // Indexing tolerates growth of the list during a call. Entries are removed only by freeDead, so
  // the pointers hold for the whole walk as long as no callback reaches endOfFrame or unload.
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->active_ && c->started_) (c->*moment)();
  }
}

void Scene::fixedUpdate() { walk(fixedList_, &Component::onFixedUpdate); }

void Scene::update() {
  // First-active calls, right before the per-frame calls, for everything shown so far.
  if (!pendingStart_.empty()) {
    // Entries are nulled, not erased, while the loop runs, so indexes stay put. If three are
    // queued and one of them shows a fourth, the fourth remains for the next update.
    const size_t count = pendingStart_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = pendingStart_[i];
      if (!c) continue;
      if (c->dead_) {
        pendingStart_[i] = nullptr;
        continue;
      }
      if (!c->active_) {
        // Shown again later: queued again by activate().
        c->startQueued_ = false;
        pendingStart_[i] = nullptr;
        continue;
      }
      c->started_ = true;
      pendingStart_[i] = nullptr;
      c->onStart();
    }
    std::erase(pendingStart_, nullptr);
  }
  walk(updateList_, &Component::onUpdate);
}

void Scene::resumeRoutines() {
  // The clock is set first because both the due tests and any new wait read it.
  routines_->setClock(now(), host_->frameIndex());
  routines_->resumeDue();
  if (delayedCalls_.empty()) return;
  const size_t count = delayedCalls_.size();
  const double t = now();
  for (size_t i = 0; i < count; ++i) {
    DelayedCall& call = delayedCalls_[i];
    if (!call.method) continue;
    Component* c = call.component.get();
    if (!c) {
      call.method = nullptr;
      continue;
    }
    // Even a zero delay waits for a later frame: a call made in frame 7 is passed over in 7 and
    // runs in 8. The small slack keeps rounding in the summed time from costing a frame.
    if (host_->frameIndex() <= call.frame || t + 1e-9 < call.due) continue;
    auto* method = call.method;
    // Cleared before the call: the step may itself call invoke, which can reallocate the vector
    // and leave the reference dangling.
    call.method = nullptr;
    (*method)(*c);
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.method == nullptr; });
}

void Scene::lateUpdate() { walk(lateList_, &Component::onLateUpdate); }

// The name is resolved now, so a wrong one is logged at the call and not when the delay ends. Only
// steps without arguments qualify, as no argument is stored.
void Scene::invoke(Component& component, std::string_view method, double delaySeconds) {
  const ComponentType* type = component.type();
  if (!type) return;
  const MethodInfo* step = type->findMethod(method);
  if (!step) {
    host_->log().error("no step named " + std::string(method) + " on " + type->name);
    return;
  }
  if (step->takes != ArgumentKind::None) {
    host_->log().error("the step " + std::string(method) + " of " + type->name + " takes " +
                       argumentKindName(step->takes) + ", so it cannot be called later by name");
    return;
  }
  delayedCalls_.push_back(DelayedCall{&component, step, now() + delaySeconds, host_->latestFrame()});
}

void Scene::endOfFrame() {
  if (!delayedDestroys_.empty()) {
    const double t = now();
    for (DelayedDestroy& d : delayedDestroys_) {
      SceneObject* o = d.object.get();
      if (o && t + 1e-9 >= d.due) {
        destroy(*o);
        d.object = nullptr;
      }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
  }
  // A destroy call may queue further destroys; take them all.
  for (size_t i = 0; i < queuedDestroys_.size(); ++i) destroyNow(*queuedDestroys_[i]);
  queuedDestroys_.clear();
  if (anyDead_) freeDead();
}

// Raw pointer lists are purged before their targets are freed, and single components go before
// objects_, since the loop reads each component's owner.
void Scene::freeDead() {
  auto dead = [](Component* c) { return c->dead_; };
  std::erase_if(updateList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(fixedList_, dead);
  std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->dead_; });
  for (Component* c : deadComponents_) {
    SceneObject& o = *c->object_;
    if (o.destroyed_) continue;  // freed with its object below
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  deadComponents_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
  anyDead_ = false;
}

void Scene::quit() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (o.destroyed_) continue;
    for (size_t k = 0; k < o.components_.size(); ++k)
      if (o.components_[k]->created_ && !o.components_[k]->dead_) o.components_[k]->onQuit();
  }
}

void Scene::unload() {
  // A root already destroyed by another's callback is still allocated, and destroyNow returns
  // early for it.
  for (SceneObject* r : roots()) destroyNow(*r);
  routines_->clear();
  delayedCalls_.clear();
  delayedDestroys_.clear();
  queuedDestroys_.clear();
  freeDead();
}

}  // namespace fb
