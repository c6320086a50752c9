#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshQueue.h"

namespace fb {
namespace {

MeshItem item(Primitive mesh, ProceduralTexture texture, float z, float alpha = 1.0f) {
  MeshItem m;
  m.mesh = mesh;
  m.material.texture = texture;
  m.material.color = {1.0f, 1.0f, 1.0f, alpha};
  m.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, z});
  return m;
}

const glm::vec3 kEye{0.0f, 0.0f, 0.0f};
const glm::vec3 kForward{0.0f, 0.0f, 1.0f};

TEST(MeshQueue, OpaqueMeshesBatchPerPrimitiveAndTextureNearestFirst) {
  const std::vector<MeshItem> items = {
      item(Primitive::Cube, ProceduralTexture::None, 9.0f), item(Primitive::Sphere, ProceduralTexture::None, 4.0f),
      item(Primitive::Cube, ProceduralTexture::Ice, 3.0f),  item(Primitive::Cube, ProceduralTexture::None, 2.0f),
      item(Primitive::Cube, ProceduralTexture::None, 5.0f), item(Primitive::Sphere, ProceduralTexture::None, 1.0f),
  };
  MeshQueue queue;
  queue.build(items, kEye, kForward);
  const auto& batches = queue.opaqueBatches();
  ASSERT_EQ(batches.size(), 3u);
  int total = 0;
  for (const MeshBatch& b : batches) {
    total += b.instanceCount;
    for (int i = b.firstInstance + 1; i < b.firstInstance + b.instanceCount; ++i) {
      EXPECT_LT(queue.instances()[i - 1].model[3].z, queue.instances()[i].model[3].z) << "front to back";
    }
  }
  EXPECT_EQ(total, 6);
  const MeshBatch& plainCubes = batches[0];
  EXPECT_EQ(plainCubes.mesh, Primitive::Cube);
  EXPECT_EQ(plainCubes.texture, ProceduralTexture::None);
  EXPECT_EQ(plainCubes.instanceCount, 3);
  EXPECT_TRUE(queue.transparentBatches().empty());
}

TEST(MeshQueue, TransparentMeshesGoFarthestFirstAndMergeOnlyNeighbours) {
  const std::vector<MeshItem> items = {
      item(Primitive::Cube, ProceduralTexture::None, 2.0f, 0.5f),
      item(Primitive::Cube, ProceduralTexture::None, 8.0f, 0.5f),
      item(Primitive::Sphere, ProceduralTexture::None, 6.0f, 0.5f),
      item(Primitive::Cube, ProceduralTexture::None, 7.0f, 0.5f),
      item(Primitive::Cube, ProceduralTexture::None, 4.0f, 1.0f),  // opaque
      item(Primitive::Cube, ProceduralTexture::None, 5.0f, 0.0f),  // faded out: not drawn
  };
  MeshQueue queue;
  queue.build(items, kEye, kForward);
  EXPECT_EQ(queue.transparentCount(), 4);
  const auto& batches = queue.transparentBatches();
  // 8 and 7 (cubes, merged), 6 (sphere), 2 (cube)
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].instanceCount, 2);
  EXPECT_EQ(batches[1].mesh, Primitive::Sphere);
  float previous = 1e9f;
  for (const MeshBatch& b : batches) {
    for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
      const float z = queue.instances()[i].model[3].z;
      EXPECT_LT(z, previous);
      previous = z;
    }
  }
  ASSERT_EQ(queue.opaqueBatches().size(), 1u);
  EXPECT_EQ(queue.opaqueBatches()[0].instanceCount, 1);
}

TEST(MeshQueue, BlobShadowsLieUnderFlaggedItemsAndFadeWithHeight) {
  std::vector<MeshItem> items;
  const float heights[] = {0.5f, 2.0f, 10.0f, -1.0f};
  for (float h : heights) {
    MeshItem m = item(Primitive::Cube, ProceduralTexture::None, 5.0f);
    m.model = glm::scale(glm::translate(glm::mat4(1.0f), {1.0f, h, 5.0f}), {2.0f, 1.0f, 1.0f});
    m.castsBlobShadow = true;
    items.push_back(m);
  }
  MeshItem raised = items[0];
  raised.shadowGroundY = 0.25f;
  raised.model = glm::translate(glm::mat4(1.0f), {-3.0f, 0.75f, 2.0f});
  items.push_back(raised);
  MeshItem unflagged = items[0];
  unflagged.castsBlobShadow = false;
  items.push_back(unflagged);

  MeshQueue queue;
  queue.build(items, kEye, kForward);
  const auto& shadows = queue.shadows();
  // Resting, raised, and the one on a ledge; the one too high has faded out entirely and
  // the one under the ground casts none.
  ASSERT_EQ(shadows.size(), 3u);
  EXPECT_EQ(glm::vec3(shadows[0].centreRadius), glm::vec3(1.0f, 0.0f, 5.0f));
  EXPECT_GE(shadows[0].centreRadius.w, 1.0f) << "covers the 2-wide box";
  EXPECT_GT(shadows[0].opacity, shadows[1].opacity);
  EXPECT_GT(shadows[1].opacity, 0.0f);
  EXPECT_EQ(glm::vec3(shadows[2].centreRadius), glm::vec3(-3.0f, 0.25f, 2.0f));
  EXPECT_FLOAT_EQ(shadows[2].opacity, shadows[0].opacity);
}

TEST(MeshQueue, InstancesCarryTheMaterial) {
  MeshItem m = item(Primitive::Cylinder, ProceduralTexture::Lava, 3.0f);
  m.material.textureOffset = {0.25f, 0.5f};
  m.material.textureScale = {2.0f, 4.0f};
  m.material.emissive = {0.5f, 0.2f, 0.1f};
  m.material.frost = 3.0f;
  MeshQueue queue;
  queue.build({m}, kEye, kForward);
  ASSERT_EQ(queue.instances().size(), 1u);
  const MeshInstance& instance = queue.instances()[0];
  EXPECT_EQ(instance.uvTransform, glm::vec4(2.0f, 4.0f, 0.25f, 0.5f));
  EXPECT_EQ(instance.emissiveFrost, glm::vec4(0.5f, 0.2f, 0.1f, 1.0f));
}

}  // namespace
}  // namespace fb
