#pragma once

namespace fb {
class Engine;
}

// The chest room: the panel, its chests, the prizes and the gate that leads into it.
void registerChestTypes(fb::Engine& engine);
