#pragma once
#include "platform/EngineInternal.h"

namespace fb {

class Engine;

// The engine's own component types and frame systems. The engine installs them when it
// starts; they are defined in platform/builtin/, the one engine folder that sees all the
// others, so that the frame loop itself depends on none of them.
void installBuiltIns(Engine& engine);

}  // namespace fb
