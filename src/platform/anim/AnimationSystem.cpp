#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/loop/Engine.h"
#include "platform/services/DataError.h"

namespace fb {
namespace {

// Controller paths come from data; keep them inside the data folder.
bool isInsideData(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::afterUpdate(Engine& engine) {
  const float dt = engine.time().deltaTime();
  walking_ = true;
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->advance(dt);
  walking_ = false;
  if (holes_ > 0) compact();
}

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erase in place rather than swap, so animators keep advancing in the order they were shown.
  if (walking_) {
    *it = nullptr;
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
  auto it = controllers_.find(path);
  if (it != controllers_.end()) return it->second.get();
  const std::string display = "data/" + path;
  auto loaded = std::make_unique<AnimatorController>();
  std::string error;
  if (!isInsideData(path)) {
    error = DataError{display, "", "expected a path inside the data folder"}.text();
  } else {
    AnimationData::load(engine.dataPath(path), display, *loaded, error);
  }
  if (!error.empty()) {
    // The run stops on it, and its end prints it: logging it too would say it twice.
    engine.reportFatal(error);
    loaded.reset();
  }
  const AnimatorController* result = loaded.get();
  controllers_.emplace(path, std::move(loaded));
  return result;
}

}  // namespace fb
