#pragma once
#include "platform/EngineInternal.h"
#include "platform/object/RoutineScheduler.h"
#include "platform/object/Scene.h"

namespace fb {

// The scene's side of the frame, for the engine's loop (and the engine's own tests) alone:
// the moments in frame order, and the scene's routines.
class SceneLoop {
 public:
  static void fixedUpdate(Scene& scene) { scene.fixedUpdate(); }
  static void update(Scene& scene) { scene.update(); }
  static void resumeRoutines(Scene& scene) { scene.resumeRoutines(); }
  static void lateUpdate(Scene& scene) { scene.lateUpdate(); }
  static void endOfFrame(Scene& scene) { scene.endOfFrame(); }
  static void quit(Scene& scene) { scene.quit(); }
  static void unload(Scene& scene) { scene.unload(); }
  static RoutineScheduler& routines(Scene& scene) { return scene.routines(); }
};

}  // namespace fb
