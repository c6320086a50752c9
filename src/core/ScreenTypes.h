#pragma once

namespace fb {
class Engine;
}

// The title, in-play, game-over and level-complete screens, and the HUD's progress bar.
void registerScreenTypes(fb::Engine& engine);
