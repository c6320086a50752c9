#pragma once

namespace fb {
class GameContext;
}

// Lists every game component type with the engine (each describes itself), and names the
// game's haptic kinds and sounds.
void registerGameComponents(fb::GameContext& engine);
