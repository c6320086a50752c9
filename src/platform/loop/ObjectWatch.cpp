/*
 * Once a frame, turns the watched names into trace lines by looking each one up in the current
 * scene.
 */
#include "platform/loop/ObjectWatch.h"

#include <array>
#include <span>

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace fb {

void ObjectWatch::afterLateUpdate(Engine& engine) {
  TraceWriter& trace = engine.trace();
  if (!trace.isOpen() || !engine.hasScene()) return;
  const Scene& scene = engine.scene();
  // No object pointer is kept between frames, so a name follows whichever object bears it now,
  // even after a scene change.
  for (const std::string& name : names_) {
    // Of several objects with the name, a shown one is the one the player sees.
    const SceneObject* object = scene.find(name);
    if (object == nullptr) object = scene.find(name, true);
    if (object == nullptr) {
      // "shown" is false for a hidden object too; only the null position and rotation tell that
      // none was found.
      trace.event("object", {{"name", name}, {"position", nullptr}, {"rotation", nullptr}, {"shown", false}});
      continue;
    }
    const Vec3 p = object->position();
    const Vec3 r = object->eulerAngles();
    // The spans passed below only point into these arrays, so both must outlive the event call.
    const std::array<float, 3> position{p.x, p.y, p.z};
    const std::array<float, 3> rotation{r.x, r.y, r.z};
    trace.event("object", {{"name", name},
                           {"position", std::span<const float>(position)},
                           {"rotation", std::span<const float>(rotation)},
                           {"shown", object->activeInHierarchy()}});
  }
}

}  // namespace fb
