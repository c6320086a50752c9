#include "platform/render/MeshQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PrimitiveMesh.h"

namespace fb {
namespace {

constexpr float kShadowOpacity = 0.5f;
constexpr float kShadowFadeHeight = 4.0f;

int batchKey(const MeshItem& item) {
  return static_cast<int>(item.mesh) * kProceduralTextureCount + static_cast<int>(item.material.texture);
}

MeshInstance toInstance(const MeshItem& item) {
  const MaterialData& m = item.material;
  return {item.model, m.color, {m.textureScale, m.textureOffset}, {m.emissive, std::clamp(m.frost, 0.0f, 1.0f)}};
}

}  // namespace

void MeshQueue::build(const std::vector<MeshItem>& items, const glm::vec3& cameraPosition,
                      const glm::vec3& cameraForward) {
  opaqueOrder_.clear();
  transparentOrder_.clear();
  shadows_.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MeshItem& item = items[static_cast<size_t>(i)];
    const float alpha = item.material.color.a;
    if (alpha <= kInvisibleAlpha) continue;
    const float depth = glm::dot(glm::vec3(item.model[3]) - cameraPosition, cameraForward);
    const Entry entry{batchKey(item), depth, i};
    (alpha >= kOpaqueAlpha ? opaqueOrder_ : transparentOrder_).push_back(entry);
    if (item.castsBlobShadow) addShadow(item);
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
      batches.push_back({item.mesh, item.material.texture, static_cast<int>(instances_.size()), 0});
      lastKey = entry.key;
    }
    instances_.push_back(toInstance(item));
    ++batches.back().instanceCount;
  }
}

void MeshQueue::addShadow(const MeshItem& item) {
  const glm::vec3 half = PrimitiveMesh::halfExtents(item.mesh);
  const glm::mat4& m = item.model;
  // World-space half size of the item's box, good for its footprint and its lowest point.
  glm::vec3 extent{0.0f};
  for (int axis = 0; axis < 3; ++axis) {
    extent += glm::abs(glm::vec3(m[axis])) * half[axis];
  }
  const glm::vec3 centre{m[3]};
  if (centre.y < item.shadowGroundY) return;
  const float height = std::max(0.0f, centre.y - extent.y - item.shadowGroundY);
  const float fade = 1.0f - std::min(1.0f, height / kShadowFadeHeight);
  const float opacity = kShadowOpacity * fade * std::min(1.0f, item.material.color.a);
  // A little wider than the item, so a soft rim shows around things that stand on the ground.
  const float radius = std::max(extent.x, extent.z) * 1.4f;
  if (opacity <= 0.0f || radius <= 0.0f) return;
  shadows_.push_back({{centre.x, item.shadowGroundY, centre.z, radius}, opacity});
}

}  // namespace fb
