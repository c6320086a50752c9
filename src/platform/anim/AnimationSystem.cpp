/*
 * Advances the registered animators once a frame and keeps a cache of shared controllers by path.
 * Animators may be added or removed while the walk is running: removal then leaves a hole, and
 * compact closes the holes afterwards.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/data/DataPath.h"
#include "platform/loop/Engine.h"
#include "platform/services/DataError.h"

namespace fb {

AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::afterUpdate(Engine& engine) {
  const float dt = engine.time().deltaTime();
  walking_ = true;
  // The count is fixed first, so an animator added during the walk waits until the next frame.
  // Access by index stays valid if that addition reallocates the list.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->advance(dt);
  walking_ = false;
  if (holes_ > 0) compact();
}

void AnimationSystem::add(Animator& animator) {
  // A second add of the same animator is ignored, so it cannot advance twice in a frame.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erase in place rather than swap, so animators keep advancing in the order they were shown.
  if (walking_) {
    *it = nullptr;
    // Erasing here would shift the later animators down and make the walk skip one.
    ++holes_;
  } else {
    animators_.erase(it);
  }
}

void AnimationSystem::compact() {
  std::erase(animators_, nullptr);
  holes_ = 0;
}

const AnimatorController* AnimationSystem::controller(Engine& engine, const std::string& path) {
  std::string error;
  const AnimatorController* result = load(engine, path, error);
  // The run stops on it, and its end prints it: logging it too would say it twice.
  if (!result) engine.reportFatal(error);
  return result;
}

const AnimatorController* AnimationSystem::load(Engine& engine, const std::string& path, std::string& error) {
  // Failures are cached as well: asking again for a bad path returns the same error without
  // reading the file again.
  auto it = controllers_.find(path);
  if (it == controllers_.end()) {
    const std::string display = "data/" + path;
    Loaded loaded{std::make_unique<AnimatorController>(), {}};
    if (!DataPath::isInside(path)) {
      loaded.error = DataError{display, "", "expected a path inside the data folder"}.text();
    } else {
      AnimationData::load(engine.dataPath(path), display, *loaded.controller, loaded.error);
    }
    // A failed load can leave the controller partly filled, so it is dropped and callers get null.
    if (!loaded.error.empty()) loaded.controller.reset();
    it = controllers_.emplace(path, std::move(loaded)).first;
  }
  error = it->second.error;
  // The cache keeps ownership; callers only borrow the pointer.
  return it->second.controller.get();
}

}  // namespace fb
