#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace fb {

// What one drawn mesh hands to the GPU, laid out as the mesh shader reads it.
struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 uvTransform;    // scale in xy, offset in zw
  glm::vec4 emissiveFrost;  // emissive in rgb, frost in a
};

// Instances that are drawn with one call: same primitive, same texture.
struct MeshBatch {
  Primitive mesh;
  ProceduralTexture texture;
  int firstInstance;
  int instanceCount;
};

struct BlobShadow {
  glm::vec4 centreRadius;  // on the ground
  float opacity;
};

// Sorts the frame's meshes for drawing. Opaque meshes are grouped per primitive and texture
// and ordered front to back inside a group, so hidden pixels are rejected before shading;
// transparent ones are ordered back to front and grouped only where neighbours share a
// primitive and texture, so blending stays correct.
class MeshQueue {
 public:
  void build(const std::vector<MeshItem>& items, const glm::vec3& cameraPosition, const glm::vec3& cameraForward);

  // Opaque instances first, then transparent ones; batches index into this list.
  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<MeshBatch>& opaqueBatches() const { return opaque_; }
  const std::vector<MeshBatch>& transparentBatches() const { return transparent_; }
  const std::vector<BlobShadow>& shadows() const { return shadows_; }
  int transparentCount() const { return transparentCount_; }

  static constexpr float kOpaqueAlpha = 0.999f;
  static constexpr float kInvisibleAlpha = 0.002f;

 private:
  struct Entry {
    int key;
    float depth;
    int index;
  };
  void addShadow(const MeshItem& item);
  void emit(const std::vector<MeshItem>& items, const std::vector<Entry>& order, std::vector<MeshBatch>& batches);

  std::vector<Entry> opaqueOrder_;
  std::vector<Entry> transparentOrder_;
  std::vector<MeshInstance> instances_;
  std::vector<MeshBatch> opaque_;
  std::vector<MeshBatch> transparent_;
  std::vector<BlobShadow> shadows_;
  int transparentCount_ = 0;
};

}  // namespace fb
