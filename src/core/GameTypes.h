#pragma once

namespace fb {
class Engine;
}

// Registers every game component type with the engine, and names the game's haptic kinds
// for the trace.
void registerGameTypes(fb::Engine& engine);
