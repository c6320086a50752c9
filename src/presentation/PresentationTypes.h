#pragma once

namespace fb {
class Engine;
}

// Skins, camera effects and decorative motion.
void registerPresentationTypes(fb::Engine& engine);
