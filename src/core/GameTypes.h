#pragma once

namespace fb {
class Engine;
class TypeRegistry;
}  // namespace fb

// Registers every game component type with the engine, and names the game's haptic kinds
// for the trace.
void registerGameTypes(fb::Engine& engine);

// One registration per game folder, called by registerGameTypes.
void registerCoreTypes(fb::TypeRegistry& types);
void registerProgressTypes(fb::TypeRegistry& types);
