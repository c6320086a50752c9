#pragma once

namespace fb {
class Engine;
}

// Registers the character, its forward movement and the touch controllers.
void registerPlayerTypes(fb::Engine& engine);
