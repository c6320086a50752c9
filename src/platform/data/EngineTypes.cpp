#include "platform/data/EngineTypes.h"

#include "platform/audio/AudioSystem.h"
#include "platform/loop/Engine.h"

namespace fb {

void installEngineTypes(Engine& engine) {
  registerPhysicsTypes(engine.types());
  registerUiTypes(engine.types());
  registerAnimTypes(engine.types());
  registerGraphicsTypes(engine.types());
  // Systems hook into the frame in the order installed: physics steps, then the interface
  // (which reads the pointer first), animation after the per-frame calls, cameras, and the
  // listener where the cameras left the view.
  installPhysicsSystem(engine);
  installUiSystem(engine);
  installAnimSystem(engine);
  installGraphicsSystem(engine);
  installAudioSystem(engine);
}

}  // namespace fb
