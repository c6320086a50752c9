#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/math/Math.h"

namespace fb {
class Engine;
class SceneObject;
}  // namespace fb
class LevelDocument;

// The level being edited as the game would draw it: the document's text built by the
// engine's own scene loader into the window's scene (never brought to life, so nothing
// moves), with the box each instance's meshes fill, for picking it under the mouse and for
// painting its selection and its problems.
class LevelView {
 public:
  struct Box {
    fb::Vec3 min{0.0f};
    fb::Vec3 max{0.0f};
    bool empty = true;
  };

  explicit LevelView(fb::Engine& engine) : engine_(engine) {}

  // Builds the document afresh into a new empty scene named "Editor"; false with the
  // loader's line (the old picture is gone then too: it no longer matches the document).
  bool rebuild(const LevelDocument& document, std::string& error);
  // Drops the built level (the scene goes when the game's scene replaces it).
  void forget();

  // The level's root as built, or null when the document did not build.
  const fb::SceneObject* root() const { return root_; }
  // The instance of a document line, when it is a child of the level's root.
  const fb::SceneObject* objectOf(size_t line) const;
  const Box& boxOf(size_t line) const;
  // The line of the instance whose box the ray meets first; `pickable` filters (pieces
  // before the track they stand on).
  template <typename Filter>
  std::optional<size_t> pick(fb::Vec3 origin, fb::Vec3 direction, Filter pickable) const;
  // Meets the box: the distance along the ray, or none.
  static std::optional<float> hit(const Box& box, fb::Vec3 origin, fb::Vec3 direction);
  size_t lines() const { return objects_.size(); }
  // The level's length along the track, from its ground (for the views' reach).
  float farthestZ() const { return farthestZ_; }

  // The box an object's meshes fill, where they stand now.
  static Box boundsOf(const fb::SceneObject& object);

 private:
  static void addBounds(const fb::SceneObject& object, Box& box);

  fb::Engine& engine_;
  const fb::SceneObject* root_ = nullptr;
  std::vector<const fb::SceneObject*> objects_;  // by document line; null: not an instance
  std::vector<Box> boxes_;
  float farthestZ_ = 0.0f;
};

template <typename Filter>
std::optional<size_t> LevelView::pick(fb::Vec3 origin, fb::Vec3 direction, Filter pickable) const {
  std::optional<size_t> best;
  float nearest = 0.0f;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i].empty || !pickable(i)) continue;
    const std::optional<float> t = hit(boxes_[i], origin, direction);
    if (t && (!best || *t < nearest)) {
      best = i;
      nearest = *t;
    }
  }
  return best;
}
