/*
 * Passes what a component asks for on to the scene its object belongs to: routines, delayed calls
 * and changes of its enabled flag. A routine asked for by name is looked up in the registered
 * type, then started by the overload that takes a Routine. Reaching the scene or the engine needs
 * an attached object.
 */
#include "platform/object/Component.h"

#include <string>

#include "platform/object/RoutineScheduler.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneHost.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/Log.h"

namespace fb {

Component::~Component() = default;

Scene& Component::scene() const { return object_->scene(); }
GameContext& Component::engine() const { return object_->scene().host().context(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before it is attached, a component only keeps the flag.
  if (object_) object_->scene().enabledChanged(*this);
}

RoutineHandle Component::startRoutine(Routine&& routine) {
  // Routines run while the object is shown, whether or not this component is switched on;
  // on a hidden object the routine is dropped unstarted.
  if (dead_ || !object_ || !object_->activeInHierarchy()) return {};
  return scene().routines().start(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view name) {
  // An unregistered type gives an empty handle silently; an unknown name is logged too.
  if (!type_) return {};
  auto it = type_->routines.find(std::string(name));
  if (it == type_->routines.end()) {
    scene().host().log().error("no routine named " + std::string(name) + " on " + type_->name);
    return {};
  }
  return startRoutine(it->second(*this));
}

void Component::stopAllRoutines() {
  // With a count of zero the scene is not reached for, so this also works before the component is
  // attached.
  if (routineCount_ > 0) scene().routines().stopAllOf(*this);
}

void Component::invoke(std::string_view method, double delaySeconds) { scene().invoke(*this, method, delaySeconds); }

}  // namespace fb
