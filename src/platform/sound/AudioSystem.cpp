#include "platform/sound/AudioSystem.h"

#include <memory>

#include "platform/loop/Engine.h"
#include "platform/mixer/AudioService.h"

namespace fb {

void AudioSystem::afterLateUpdate(Engine& engine) {
  // The listener is placed by the graphics system, which knows the view; this only runs
  // the mixer's frame.
  engine.audio().update(engine.time().deltaTime());
}

}  // namespace fb
