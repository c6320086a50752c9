#pragma once
#include "platform/EngineInternal.h"
#include "platform/loop/EngineSystem.h"

namespace fb {

// Moves the sounds' own clocks on by the frame's game time. The listener is not its
// business: the graphics system puts it where the view is once the cameras have moved.
class AudioSystem : public EngineSystem {
 public:
  void afterLateUpdate(Engine& engine) override;
};

}  // namespace fb
