#include "platform/graphics/BlendPath.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace fb {

namespace {

constexpr float kTwoPi = kPi * 2.0f;
// Closer to the line straight down than this and the turn about the pivot is undefined.
constexpr float kLeastRadius = 0.5f;
// Near a half turn both ways round are about as long, so both are tried.
constexpr float kBothWaysFrom = 150.0f * kDegToRad;
constexpr float kLifts[] = {0.0f, 1.5f, 3.0f, 4.5f, 6.0f};
constexpr int kSamples = 24;
// A camera in a piece is far worse than a post passing between it and the runner for a
// moment: where no way round keeps the runner in sight all along (the posts of an arch the
// runner stands in, seen from the side), the camera still keeps out of every piece.
constexpr int kInsideWeight = 100;
// The last stretch of the line of sight, at the runner, is the runner's own.
constexpr float kSightSlack = 0.3f;

bool under(const SceneObject& object, const SceneObject* top) {
  if (top == nullptr) return false;
  for (const SceneObject* o = &object; o != nullptr; o = o->parent())
    if (o == top) return true;
  return false;
}

float distanceToBox(Vec3 p, Vec3 lo, Vec3 hi) {
  const Vec3 outside = glm::max(glm::max(lo - p, p - hi), Vec3(0.0f));
  return magnitude(outside);
}

// Whether the segment from a to b crosses the box (the slab test).
bool segmentCrosses(Vec3 a, Vec3 b, Vec3 lo, Vec3 hi) {
  float enter = 0.0f, leave = 1.0f;
  const Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - a[i]) / d[i], t1 = (hi[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

Vec3 radial(float yaw) { return Vec3(std::sin(yaw), 0.0f, std::cos(yaw)); }
Vec3 across(float yaw) { return Vec3(std::cos(yaw), 0.0f, -std::sin(yaw)); }

}  // namespace

bool BlendPath::endOf(const CameraState& state, End& out) {
  if (!state.hasPivot) return false;
  const Vec3 position = state.finalPosition();
  const Vec3 offset = position - state.pivot;
  out.radius = std::hypot(offset.x, offset.z);
  if (out.radius < kLeastRadius) return false;
  out.pivot = state.pivot;
  out.yaw = std::atan2(offset.x, offset.z);
  out.height = offset.y;
  const Vec3 aim = state.aimPoint - state.pivot;
  out.aim = Vec3(dot(aim, across(out.yaw)), aim.y, dot(aim, -radial(out.yaw)));
  out.residual = inverse(lookRotation(state.aimPoint - position)) * state.finalOrientation();
  return true;
}

float BlendPath::yawTurn(float from, float to, float direction) {
  float d = std::remainder(to - from, kTwoPi);
  if (direction > 0.0f && d < 0.0f) d += kTwoPi;
  if (direction < 0.0f && d > 0.0f) d -= kTwoPi;
  return d;
}

void BlendPath::place(const End& a, const End& b, float turn, float lift, float eased, Vec3& position, Vec3& aim,
                      Vec3& pivot) const {
  pivot = lerp(a.pivot, b.pivot, eased);
  const float yaw = a.yaw + turn * eased;
  const float height = lerp(a.height, b.height, eased) + lift * std::sin(kPi * clamp01(eased));
  position = pivot + radial(yaw) * lerp(a.radius, b.radius, eased) + Vec3(0.0f, height, 0.0f);
  const Vec3 local = lerp(a.aim, b.aim, eased);
  aim = pivot + across(yaw) * local.x + Vec3(0.0f, local.y, 0.0f) - radial(yaw) * local.z;
}

void BlendPath::gather(const Scene& scene, const SceneObject* skip, const SceneObject* skip2) {
  pieces_.clear();
  std::vector<MeshRenderer*> renderers;
  for (const auto& object : scene.objects()) {
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    renderers.clear();
    object->getComponents(renderers);
    if (renderers.empty() || under(*object, skip) || under(*object, skip2)) continue;
    const Mat4 m = object->localToWorld();
    for (const MeshRenderer* r : renderers) {
      // A piece faded out of sight is no longer in the way.
      if (!r->isActiveAndEnabled() || r->material.color.a < 0.1f) continue;
      const Vec3 half = primitiveHalfExtents(r->mesh);
      Vec3 extent(0.0f);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) extent[j] += std::fabs(m[i][j]) * half[i];
      const Vec3 centre(m[3]);
      pieces_.push_back({centre - extent, centre + extent});
    }
  }
}

int BlendPath::hits(const End& a, const End& b, float turn, float lift) const {
  int count = 0;
  for (int i = 1; i < kSamples; ++i) {
    Vec3 position, aim, pivot;
    place(a, b, turn, lift, static_cast<float>(i) / kSamples, position, aim, pivot);
    const Vec3 runner = pivot + Vec3(0.0f, kSightHeight, 0.0f);
    const Vec3 sight = runner - position;
    const float length = magnitude(sight);
    const Vec3 seen = length > kSightSlack ? position + sight * ((length - kSightSlack) / length) : position;
    bool hidden = false;
    for (const Piece& piece : pieces_) {
      if (distanceToBox(position, piece.lo, piece.hi) < kClearance) {
        count += kInsideWeight;
        hidden = false;
        break;
      }
      hidden = hidden || segmentCrosses(position, seen, piece.lo, piece.hi);
    }
    count += hidden ? 1 : 0;
  }
  return count;
}

bool BlendPath::begin(const CameraState& from, const CameraState& to, const Scene& scene, const SceneObject* skip,
                      const SceneObject* skip2) {
  End a, b;
  if (!endOf(from, a) || !endOf(to, b)) return false;
  gather(scene, skip, skip2);
  const float shortest = yawTurn(a.yaw, b.yaw, 0.0f);
  const float first = shortest < 0.0f ? -1.0f : 1.0f;
  int best = -1;
  for (float lift : kLifts) {
    for (float direction : {first, -first}) {
      if (direction != first && std::fabs(shortest) < kBothWaysFrom) continue;
      const float turn = yawTurn(a.yaw, b.yaw, direction);
      const int found = hits(a, b, turn, lift);
      if (best < 0 || found < best) {
        best = found;
        direction_ = direction;
        turn_ = turn;
        lift_ = lift;
      }
      if (best == 0) return true;
    }
  }
  return true;
}

void BlendPath::at(const CameraState& from, const CameraState& to, float eased, CameraState& out) const {
  End a, b;
  if (!endOf(from, a) || !endOf(to, b)) {
    out.rawPosition = lerp(from.finalPosition(), to.finalPosition(), eased);
    out.rawOrientation = slerp(from.finalOrientation(), to.finalOrientation(), eased);
    out.hasPivot = false;
  } else {
    Vec3 position, aim, pivot;
    place(a, b, yawTurn(a.yaw, b.yaw, direction_), lift_, eased, position, aim, pivot);
    out.rawPosition = position;
    out.rawOrientation = lookRotation(aim - position) * slerp(a.residual, b.residual, eased);
    out.hasPivot = true;
    out.pivot = pivot;
    out.aimPoint = aim;
  }
  out.fieldOfView = lerp(from.fieldOfView, to.fieldOfView, eased);
  out.positionCorrection = Vec3(0.0f);
  out.orientationCorrection = identityRotation();
}

}  // namespace fb
