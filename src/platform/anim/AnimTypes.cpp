/*
 * Registers Animator's data fields under the names listed here and adds the AnimationSystem that
 * advances animators each frame.
 */
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/data/EngineTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"

namespace fb {

void registerAnimTypes(TypeRegistry& types) {
  types.add<Animator>("Animator")
      .field("parameters", &Animator::parameters)
      .field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .field("controller", &Animator::controller);
}

// Without this system an animator's onShow finds nothing to join, so it never advances.
void installAnimSystem(Engine& engine) { engine.addSystem(std::make_unique<AnimationSystem>()); }

}  // namespace fb
