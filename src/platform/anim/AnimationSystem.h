#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/loop/EngineSystem.h"

namespace fb {

class Animator;
struct AnimatorController;

// Advances every shown, switched-on animator once a frame, right after the per-frame calls,
// and keeps the shared controller files so that each is read once however many animators
// use it.
class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;

  void afterUpdate(Engine& engine) override;

  // Animators join when shown and switched on, and leave when hidden, switched off or
  // destroyed; the frame walks this list instead of searching the scene.
  void add(Animator& animator);
  void remove(Animator& animator);
  size_t animatorCount() const { return animators_.size() - holes_; }

  // A controller file relative to the data folder, read on first use. Null when the file is
  // missing or faulty: the fault is then reported once, with the file and the place in it.
  const AnimatorController* controller(Engine& engine, const std::string& path);
  // The same without reporting: null with the fault's line, for a check at load.
  const AnimatorController* load(Engine& engine, const std::string& path, std::string& error);

 private:
  void compact();

  std::vector<Animator*> animators_;
  size_t holes_ = 0;  // slots emptied while the list was being walked
  bool walking_ = false;
  struct Loaded {
    std::unique_ptr<AnimatorController> controller;
    std::string error;
  };
  std::unordered_map<std::string, Loaded> controllers_;
};

}  // namespace fb
