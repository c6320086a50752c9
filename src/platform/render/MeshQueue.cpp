#include "platform/render/MeshQueue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/PrimitiveMesh.h"

namespace fb {
namespace {

constexpr float kShadowOpacity = 0.5f;
constexpr float kShadowFadeHeight = 4.0f;
constexpr float kShadowWidening = 1.4f;

int batchKey(const MeshItem& item, int detail, bool frosted) {
  const int shape = static_cast<int>(item.mesh) * PrimitiveMesh::kDetailLevels + detail;
  return (shape * kTextureKindCount + static_cast<int>(item.material.texture)) * 2 + (frosted ? 1 : 0);
}

// The radius of a sphere round the item's box, in the world.
float boundingRadius(const MeshItem& item) {
  const glm::vec3 half = PrimitiveMesh::halfExtents(item.mesh);
  glm::vec3 extent{0.0f};
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(glm::vec3(item.model[axis])) * half[axis];
  return glm::length(extent);
}

// The radius of the item's round cross-section in the world: the widest of a sphere's axes,
// and of a capsule's or cylinder's two axes across its length.
float roundRadius(const MeshItem& item) {
  const float x = glm::length(glm::vec3(item.model[0]));
  const float y = glm::length(glm::vec3(item.model[1]));
  const float z = glm::length(glm::vec3(item.model[2]));
  const float across = std::max(x, z);
  return 0.5f * (item.mesh == Primitive::Sphere ? std::max(across, y) : across);
}

bool outside(const MeshView& view, const glm::vec3& centre, float radius) {
  for (const glm::vec4& plane : view.planes) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return true;
  }
  return false;
}

MeshInstance toInstance(const MeshItem& item) {
  const MaterialData& m = item.material;
  return {item.model, m.color, {m.textureScale, m.textureOffset}, {m.emissive, std::clamp(m.frost, 0.0f, 1.0f)}};
}

}  // namespace

MeshView MeshView::of(const glm::mat4& viewProjection, const glm::vec3& position, const glm::vec3& forward,
                      float pixelsPerUnit) {
  MeshView view;
  view.position = position;
  view.forward = forward;
  view.pixelsPerUnit = pixelsPerUnit;
  view.cull = true;
  // The clip volume's six sides, from the rows of the matrix; normalised so that distances
  // compare with radii.
  const glm::mat4 t = glm::transpose(viewProjection);
  const glm::vec4 sides[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (int i = 0; i < 6; ++i) {
    const float length = glm::length(glm::vec3(sides[i]));
    view.planes[i] = length > 0.0f ? sides[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  return view;
}

int MeshQueue::detailFor(const MeshItem& item, const MeshView& view) {
  if (!PrimitiveMesh::isRound(item.mesh) || !(view.pixelsPerUnit > 0.0f)) return 0;
  const float depth = std::max(glm::dot(glm::vec3(item.model[3]) - view.position, view.forward), 0.05f);
  const float pixels = roundRadius(item) * view.pixelsPerUnit / depth;
  static const std::array<float, PrimitiveMesh::kDetailLevels> largest = [] {
    // The largest radius in pixels each detail draws within the allowed outline error.
    std::array<float, PrimitiveMesh::kDetailLevels> radii{};
    for (int detail = 0; detail < PrimitiveMesh::kDetailLevels; ++detail) {
      const float sides = static_cast<float>(PrimitiveMesh::segments(detail));
      radii[detail] = kOutlinePixels / (1.0f - std::cos(3.14159265f / sides));
    }
    return radii;
  }();
  for (int detail = PrimitiveMesh::kDetailLevels - 1; detail > 0; --detail) {
    if (pixels <= largest[detail]) return detail;
  }
  return 0;
}

void MeshQueue::build(const std::vector<MeshItem>& items, const glm::vec3& cameraPosition,
                      const glm::vec3& cameraForward) {
  MeshView view;
  view.position = cameraPosition;
  view.forward = cameraForward;
  build(items, view);
}

void MeshQueue::build(const std::vector<MeshItem>& items, const MeshView& view) {
  opaqueOrder_.clear();
  transparentOrder_.clear();
  shadows_.clear();
  culledCount_ = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MeshItem& item = items[static_cast<size_t>(i)];
    const float alpha = item.material.color.a;
    if (alpha <= kInvisibleAlpha) continue;
    const glm::vec3 centre{item.model[3]};
    const float radius = boundingRadius(item);
    // Beyond the end of the fog a thing is drawn in the fog's colour alone, as is the
    // ground its shadow would fall on.
    if (view.fogEnd > 0.0f && glm::length(centre - view.position) - radius > view.fogEnd) {
      ++culledCount_;
      continue;
    }
    // A shadow may reach into the view from a thing just outside it.
    if (item.castsBlobShadow) addShadow(item);
    if (view.cull && outside(view, centre, radius)) {
      ++culledCount_;
      continue;
    }
    const float depth = glm::dot(centre - view.position, view.forward);
    const int detail = detailFor(item, view);
    const bool frosted = item.material.frost > 0.0f;
    const Entry entry{batchKey(item, detail, frosted), depth, i, detail, frosted};
    (alpha >= kOpaqueAlpha ? opaqueOrder_ : transparentOrder_).push_back(entry);
  }
  std::sort(opaqueOrder_.begin(), opaqueOrder_.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.index < b.index;
  });
  std::sort(transparentOrder_.begin(), transparentOrder_.end(), [](const Entry& a, const Entry& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
  });
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  emit(items, opaqueOrder_, opaque_);
  emit(items, transparentOrder_, transparent_);
  transparentCount_ = static_cast<int>(transparentOrder_.size());
}

void MeshQueue::emit(const std::vector<MeshItem>& items, const std::vector<Entry>& order,
                     std::vector<MeshBatch>& batches) {
  int lastKey = -1;
  for (const Entry& entry : order) {
    const MeshItem& item = items[static_cast<size_t>(entry.index)];
    if (batches.empty() || entry.key != lastKey) {
      batches.push_back(
          {item.mesh, item.material.texture, static_cast<int>(instances_.size()), 0, entry.detail, entry.frosted});
      lastKey = entry.key;
    }
    instances_.push_back(toInstance(item));
    ++batches.back().instanceCount;
  }
}

void MeshQueue::addShadow(const MeshItem& item) {
  ShadowItem shadow;
  if (shadowOf(item.model, PrimitiveMesh::halfExtents(item.mesh), item.shadowGroundY, item.material.color.a, shadow)) {
    shadows_.push_back(shadow);
  }
}

bool MeshQueue::shadowOf(const glm::mat4& model, const glm::vec3& halfExtents, float groundY, float alpha,
                         ShadowItem& out) {
  // The box's three half axes seen from above, summed as a spread: a turned bar makes a
  // turned, long shadow and a cube a round one.
  float xx = 0.0f, xz = 0.0f, zz = 0.0f, lowest = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 a = glm::vec3(model[axis]) * halfExtents[axis];
    xx += a.x * a.x;
    xz += a.x * a.z;
    zz += a.z * a.z;
    lowest += std::fabs(a.y);
  }
  const glm::vec3 centre{model[3]};
  if (!(centre.y >= groundY)) return false;
  const float height = std::max(0.0f, centre.y - lowest - groundY);
  const float fade = 1.0f - std::min(1.0f, height / kShadowFadeHeight);
  const float opacity = kShadowOpacity * fade * std::clamp(alpha, 0.0f, 1.0f);
  // The square root of the spread gives the ellipse's half axes; a little wider than the
  // box, so a soft rim shows round things that stand on the ground.
  const float det = std::max(0.0f, xx * zz - xz * xz);
  const float s = std::sqrt(det);
  const float t = std::sqrt(xx + zz + 2.0f * s);
  if (!(opacity > 0.0f) || !(t > 1e-6f)) return false;
  const float k = kShadowWidening / t;
  out.centre = {centre.x, groundY, centre.z};
  out.axisA = k * glm::vec2{xx + s, xz};
  out.axisB = k * glm::vec2{xz, zz + s};
  out.opacity = opacity;
  return true;
}

}  // namespace fb
