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

// Instances that are drawn with one call: same primitive at the same detail, same texture.
struct MeshBatch {
  Primitive mesh;
  TextureKind texture;
  int firstInstance;
  int instanceCount;
  int detail = 0;
  bool frosted = false;  // the frozen look laid over the texture
};

// What the queue needs of the camera: where it is and looks; optionally its view volume, to
// leave out what lies wholly outside it, and how many pixels one unit covers one unit in
// front of it, to draw small round things with fewer triangles. By default everything is
// kept, at full detail.
struct MeshView {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  bool cull = false;
  glm::vec4 planes[6] = {};  // inside where dot(plane, (p, 1)) >= 0
  float pixelsPerUnit = 0.0f;
  // Where the fog has wholly covered what lies behind it; 0 for no fog.
  float fogEnd = 0.0f;

  static MeshView of(const glm::mat4& viewProjection, const glm::vec3& position, const glm::vec3& forward,
                     float pixelsPerUnit);
};

// Sorts the frame's meshes for drawing. Opaque meshes are grouped per primitive and texture
// and ordered front to back inside a group, so hidden pixels are rejected before shading;
// transparent ones are ordered back to front and grouped only where neighbours share a
// primitive and texture, so blending stays correct.
class MeshQueue {
 public:
  void build(const std::vector<MeshItem>& items, const MeshView& view);
  void build(const std::vector<MeshItem>& items, const glm::vec3& cameraPosition, const glm::vec3& cameraForward);

  // Opaque instances first, then transparent ones; batches index into this list.
  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<MeshBatch>& opaqueBatches() const { return opaque_; }
  const std::vector<MeshBatch>& transparentBatches() const { return transparent_; }
  const std::vector<ShadowItem>& shadows() const { return shadows_; }
  int transparentCount() const { return transparentCount_; }
  // Items left out for lying outside the view or wholly inside the fog.
  int culledCount() const { return culledCount_; }

  static constexpr float kOpaqueAlpha = 0.999f;
  static constexpr float kInvisibleAlpha = 0.002f;
  // How far, in pixels, the outline of a round thing drawn with fewer sides may fall inside
  // the true one: a polygon of n sides round a circle r pixels in radius misses it by
  // r (1 - cos(pi / n)) at the middle of each side.
  static constexpr float kOutlinePixels = 0.5f;
  // The coarsest detail that keeps the item's outline within kOutlinePixels, seen from this
  // view. The outline is measured on the round cross-section (a tall thin trunk needs no
  // more sides than a short one of the same girth).
  static int detailFor(const MeshItem& item, const MeshView& view);

 private:
  struct Entry {
    int key;
    float depth;
    int index;
    int detail;
    bool frosted;
  };
  void addShadow(const MeshItem& item);

 public:
  // The ground shadow of a box of these half extents placed by `model`: an ellipse round the
  // box's footprint, fading as the box rises above the ground. False when there is none.
  static bool shadowOf(const glm::mat4& model, const glm::vec3& halfExtents, float groundY, float alpha,
                       ShadowItem& out);

 private:
  void emit(const std::vector<MeshItem>& items, const std::vector<Entry>& order, std::vector<MeshBatch>& batches);

  std::vector<Entry> opaqueOrder_;
  std::vector<Entry> transparentOrder_;
  std::vector<MeshInstance> instances_;
  std::vector<MeshBatch> opaque_;
  std::vector<MeshBatch> transparent_;
  std::vector<ShadowItem> shadows_;
  int transparentCount_ = 0;
  int culledCount_ = 0;
};

}  // namespace fb
