#pragma once

namespace fb {
class Engine;
}

// The flying-coin effect: the spreader and its coin sprites.
void registerFlyingCoinTypes(fb::Engine& engine);
