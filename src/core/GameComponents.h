#pragma once

namespace fb {
class Engine;
}

// Lists every game component type with the engine (each describes itself), and names the
// game's haptic kinds and sounds.
void registerGameComponents(fb::Engine& engine);
