#pragma once

namespace fb {

class Engine;
class TypeRegistry;

// Each engine folder registers its own component types and frame systems.
void registerUiTypes(TypeRegistry& types);
void registerAnimTypes(TypeRegistry& types);
void registerPhysicsTypes(TypeRegistry& types);
void registerGraphicsTypes(TypeRegistry& types);
void installUiSystem(Engine& engine);
void installAnimSystem(Engine& engine);
void installPhysicsSystem(Engine& engine);
void installGraphicsSystem(Engine& engine);

// All of the above, in frame order; the engine calls this once when it starts.
void installEngineTypes(Engine& engine);

}  // namespace fb
