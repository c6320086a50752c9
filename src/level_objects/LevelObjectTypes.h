#pragma once

namespace fb {
class Engine;
}

// Registers the level objects: boxes, lava, rotating bars, ice, finish line, faders, coins.
void registerLevelObjectTypes(fb::Engine& engine);
