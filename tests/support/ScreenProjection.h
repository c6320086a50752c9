#pragma once
// Where things of the world land on the screen under the camera the game shows, for tests
// that hold the interface clear of the runner.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace testsupport {

// A box on the screen in pixels, y up; empty until something is added.
struct ScreenBox {
  fb::Vec2 min{1e9f};
  fb::Vec2 max{-1e9f};
  bool empty() const { return min.x > max.x; }
  void add(fb::Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool overlaps(const ScreenBox& o) const {
    return !empty() && !o.empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// Where a world point lands on the engine's screen; false behind the camera.
inline bool projectToScreen(const fb::Engine& engine, fb::Vec3 world, fb::Vec2& out) {
  const fb::CameraState& view = engine.system<fb::GraphicsSystem>()->view();
  const fb::Vec3 local = fb::rotate(fb::inverse(view.finalOrientation()), world - view.finalPosition());
  if (local.z <= 0.05f) return false;
  const float w = static_cast<float>(engine.config().screenWidth);
  const float h = static_cast<float>(engine.config().screenHeight);
  const float focal = 0.5f * h / std::tan(glm::radians(0.5f * view.fieldOfView));
  out = fb::Vec2(0.5f * w + focal * local.x / local.z, 0.5f * h + focal * local.y / local.z);
  return true;
}

// The screen bounds of every shown mesh under an object (a primitive fills the unit cube).
inline ScreenBox meshesOnScreen(const fb::Engine& engine, const fb::SceneObject& root) {
  ScreenBox box;
  std::vector<fb::MeshRenderer*> meshes;
  root.getComponentsInChildren(meshes);
  for (const fb::MeshRenderer* mesh : meshes) {
    if (!mesh->isActiveAndEnabled()) continue;
    const fb::Mat4 world = mesh->object().localToWorld();
    for (int corner = 0; corner < 8; ++corner) {
      const fb::Vec3 c((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      fb::Vec2 p;
      if (projectToScreen(engine, fb::Vec3(world * glm::vec4(c, 1.0f)), p)) box.add(p);
    }
  }
  return box;
}

inline ScreenBox widgetOnScreen(const fb::SceneObject& widget) {
  const fb::RectTransform::Rect r = fb::RectTransform::screenRectOf(widget);
  ScreenBox box;
  box.add(r.min());
  box.add(r.max());
  return box;
}

}  // namespace testsupport
