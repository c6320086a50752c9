#pragma once
#include <cstdint>

namespace fb {

class Engine;
class GameContext;
class Log;
class TypeRegistry;

// What a scene needs of the application that runs it: the log, the registry of component
// types, and the clock its routines and delayed calls keep. The engine is the one host;
// the interface keeps the scene layer from depending on the frame loop above it.
class SceneHost {
 public:
  virtual Engine& application() = 0;
  // The part of the application a game component may use.
  virtual GameContext& context() = 0;
  virtual Log& log() = 0;
  virtual TypeRegistry& types() = 0;
  // The game clock at the start of the frame running now or run last.
  virtual double sceneTime() const = 0;
  virtual int64_t frameIndex() const = 0;
  // The frame running now or, between frames, the one that ran last (-1 before the first).
  virtual int64_t latestFrame() const = 0;

 protected:
  ~SceneHost() = default;
};

}  // namespace fb
