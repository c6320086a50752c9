#pragma once

namespace fb {

class Engine;
class Scene;

// An engine service that takes part in the frame (physics, interface, animation). Hooks
// run at fixed places of the frame; see Engine::frame for the order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void afterInput(Engine&) {}
  virtual void physicsStep(Engine&, float /*dt*/) {}
  virtual void afterUpdate(Engine&) {}
  virtual void afterLateUpdate(Engine&) {}
  virtual void sceneUnloading(Scene&) {}
  virtual void sceneLoaded(Scene&) {}
};

}  // namespace fb
