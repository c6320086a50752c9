#pragma once
#include "platform/EngineInternal.h"
#include "platform/loop/EngineSystem.h"

namespace fb {

// Puts the listener where the view is, once the cameras have moved, and moves the sounds'
// own clocks on by the frame's game time.
class AudioSystem : public EngineSystem {
 public:
  void afterLateUpdate(Engine& engine) override;
};

}  // namespace fb
