#include "platform/sound/AudioSystem.h"

#include <memory>

#include "platform/audio/AudioService.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/loop/Engine.h"

namespace fb {

void AudioSystem::afterLateUpdate(Engine& engine) {
  AudioService& audio = engine.audio();
  if (const GraphicsSystem* graphics = engine.system<GraphicsSystem>(); graphics && graphics->liveRig()) {
    const CameraState& view = graphics->view();
    const Quat turn = view.finalOrientation();
    audio.setListener(view.finalPosition(), turn * Vec3(0.0f, 0.0f, 1.0f), turn * Vec3(0.0f, 1.0f, 0.0f));
  }
  audio.update(engine.time().deltaTime());
}

}  // namespace fb
