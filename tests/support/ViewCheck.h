#pragma once
// What the camera shows, measured as a player would judge it: whether the runner is in the
// picture, and whether the camera sits inside, or looks through, a piece of the level.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace testsupport {

inline constexpr float kNearPlane = 0.1f;  // the renderer's

// A shown piece of the level as a box in world axes around it.
struct Box {
  std::string name;
  fb::Vec3 lo, hi;
};

inline bool under(const fb::SceneObject& o, const fb::SceneObject& top) {
  for (const fb::SceneObject* p = &o; p; p = p->parent())
    if (p == &top) return true;
  return false;
}

// Every shown piece of the scene but the runner's own, as a world box around it.
inline std::vector<Box> pieces(fb::Scene& scene, const fb::SceneObject& runner) {
  std::vector<Box> out;
  std::vector<fb::MeshRenderer*> renderers;
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy() || under(*o, runner)) continue;
    renderers.clear();
    o->getComponents(renderers);
    const fb::Mat4 m = o->localToWorld();
    for (const fb::MeshRenderer* r : renderers) {
      if (!r->isActiveAndEnabled() || r->material.color.a < 0.1f) continue;
      const fb::Vec3 half = fb::primitiveHalfExtents(r->mesh);
      fb::Vec3 extent(0.0f);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) extent[j] += std::fabs(m[i][j]) * half[i];
      out.push_back({o->name(), fb::Vec3(m[3]) - extent, fb::Vec3(m[3]) + extent});
    }
  }
  return out;
}

inline float distanceTo(const Box& b, fb::Vec3 p) {
  return fb::magnitude(glm::max(glm::max(b.lo - p, p - b.hi), fb::Vec3(0.0f)));
}

// Whether the segment from a to b passes through the box.
inline bool crosses(const Box& box, fb::Vec3 a, fb::Vec3 b) {
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < box.lo[i] || a[i] > box.hi[i]) return false;
      continue;
    }
    float t0 = (box.lo[i] - a[i]) / d, t1 = (box.hi[i] - a[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether a world point lies within the final camera's field of view, in front of it.
inline bool inPicture(const fb::CameraState& view, fb::Vec3 point, float aspect) {
  const fb::Vec3 local = fb::inverse(view.finalOrientation()) * (point - view.finalPosition());
  const float tanHalf = std::tan(view.fieldOfView * 0.5f * fb::kDegToRad);
  return local.z > kNearPlane && std::fabs(local.y / local.z) <= tanHalf &&
         std::fabs(local.x / local.z) <= tanHalf * aspect;
}

}  // namespace testsupport
