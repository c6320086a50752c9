/*
 * Checks how a list of scene items becomes instanced draw batches, blob shadows and detail
 * choices, without drawing anything. Small helpers make items whose position is easy to reason
 * about. A test passes them to build() with either an eye and a forward direction or a whole
 * MeshView, then reads the batches, instances, shadows and counts back from the queue. A batch
 * holds no items itself: it names a range, firstInstance plus instanceCount, in the shared
 * instances() array, so order is checked through that array. The detail and shadow rules are also
 * called directly as static functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshQueue.h"
#include "platform/render/PrimitiveMesh.h"

namespace fb {
namespace {

// With the eye at the origin looking along +z, the z given here is also the item's depth, so the
// expected sort order can be read straight from the arguments. Alpha decides between the opaque
// and the transparent list.
MeshItem item(Primitive mesh, TextureKind texture, float z, float alpha = 1.0f) {
  MeshItem m;
  m.mesh = mesh;
  m.material.texture = texture;
  m.material.color = {1.0f, 1.0f, 1.0f, alpha};
  m.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, z});
  return m;
}

const glm::vec3 kEye{0.0f, 0.0f, 0.0f};
const glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// The six items form three groups: plain cubes at 9, 2 and 5, plain spheres at 4 and 1, and one
// ice cube at 3. Distance orders instances inside a batch but not the batches themselves: the
// sphere at 1 is nearest of all, yet the plain cubes are expected in batch 0.
TEST(MeshQueue, OpaqueMeshesBatchPerPrimitiveAndTextureNearestFirst) {
  const std::vector<MeshItem> items = {
      item(Primitive::Cube, TextureKind::None, 9.0f), item(Primitive::Sphere, TextureKind::None, 4.0f),
      item(Primitive::Cube, TextureKind::Ice, 3.0f),  item(Primitive::Cube, TextureKind::None, 2.0f),
      item(Primitive::Cube, TextureKind::None, 5.0f), item(Primitive::Sphere, TextureKind::None, 1.0f),
  };
  MeshQueue queue;
  queue.build(items, kEye, kForward);
  const auto& batches = queue.opaqueBatches();
  ASSERT_EQ(batches.size(), 3u);
  int total = 0;
  for (const MeshBatch& b : batches) {
    total += b.instanceCount;
    // Starts one past the first instance because each is compared with the one before it, so a
    // batch of one passes without a comparison. In glm, model[3] is the translation column.
    for (int i = b.firstInstance + 1; i < b.firstInstance + b.instanceCount; ++i) {
      EXPECT_LT(queue.instances()[i - 1].model[3].z, queue.instances()[i].model[3].z) << "front to back";
    }
  }
  EXPECT_EQ(total, 6);
  const MeshBatch& plainCubes = batches[0];
  EXPECT_EQ(plainCubes.mesh, Primitive::Cube);
  EXPECT_EQ(plainCubes.texture, TextureKind::None);
  EXPECT_EQ(plainCubes.instanceCount, 3);
  EXPECT_TRUE(queue.transparentBatches().empty());
}

// Blending depends on draw order, so the cube at 2 may not join the cubes at 8 and 7: the sphere
// at 6 has to be drawn between them. Batching by mesh alone would give two batches and a wrong
// picture.
TEST(MeshQueue, TransparentMeshesGoFarthestFirstAndMergeOnlyNeighbours) {
  const std::vector<MeshItem> items = {
      item(Primitive::Cube, TextureKind::None, 2.0f, 0.5f),   item(Primitive::Cube, TextureKind::None, 8.0f, 0.5f),
      item(Primitive::Sphere, TextureKind::None, 6.0f, 0.5f), item(Primitive::Cube, TextureKind::None, 7.0f, 0.5f),
      item(Primitive::Cube, TextureKind::None, 4.0f, 1.0f),  // opaque
      item(Primitive::Cube, TextureKind::None, 5.0f, 0.0f),  // faded out: not drawn
  };
  MeshQueue queue;
  queue.build(items, kEye, kForward);
  EXPECT_EQ(queue.transparentCount(), 4);
  const auto& batches = queue.transparentBatches();
  // 8 and 7 (cubes, merged), 6 (sphere), 2 (cube)
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].instanceCount, 2);
  EXPECT_EQ(batches[1].mesh, Primitive::Sphere);
  // Kept across batches, not reset for each, so the step from the last instance of one batch to
  // the first of the next is checked too.
  float previous = 1e9f;
  for (const MeshBatch& b : batches) {
    for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
      const float z = queue.instances()[i].model[3].z;
      EXPECT_LT(z, previous);
      previous = z;
    }
  }
  // The cube at 4 with alpha 1 lands here. The one with alpha 0 is in neither list, which is why
  // the transparent count is 4 and not 5.
  ASSERT_EQ(queue.opaqueBatches().size(), 1u);
  EXPECT_EQ(queue.opaqueBatches()[0].instanceCount, 1);
}

TEST(MeshQueue, BlobShadowsLieUnderFlaggedItemsAndFadeWithHeight) {
  std::vector<MeshItem> items;
  const float heights[] = {0.5f, 2.0f, 10.0f, -1.0f};
  for (float h : heights) {
    MeshItem m = item(Primitive::Cube, TextureKind::None, 5.0f);
    // The scale applies to the cube before the translation, so the box becomes 2 wide while its
    // centre stays at exactly (1, h, 5).
    m.model = glm::scale(glm::translate(glm::mat4(1.0f), {1.0f, h, 5.0f}), {2.0f, 1.0f, 1.0f});
    m.castsBlobShadow = true;
    items.push_back(m);
  }
  // Its centre at 0.75 over ground at 0.25 is 0.5 above that ground, the same as items[0] at 0.5
  // over ground at 0. The two must therefore get equal opacity, which shows that height is
  // measured from the item's own ground and not from y = 0.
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
  EXPECT_EQ(shadows[0].centre, glm::vec3(1.0f, 0.0f, 5.0f));
  // Long across x like the 2-wide box, and covering it.
  EXPECT_GE(glm::length(shadows[0].axisA), 1.0f);
  EXPECT_GE(glm::length(shadows[0].axisB), 0.5f);
  // The box's half sizes on the ground are 1 and 0.5, a ratio of 2. Asking for 1.5 leaves room for
  // padding around the box but fails for a circle.
  EXPECT_GT(glm::length(shadows[0].axisA), 1.5f * glm::length(shadows[0].axisB));
  EXPECT_GT(shadows[0].opacity, shadows[1].opacity);
  EXPECT_GT(shadows[1].opacity, 0.0f);
  EXPECT_EQ(shadows[2].centre, glm::vec3(-3.0f, 0.25f, 2.0f));
  EXPECT_FLOAT_EQ(shadows[2].opacity, shadows[0].opacity);
}

// A bar turned about the vertical casts a shadow turned with it, not a round blot.
TEST(MeshQueue, ShadowsFollowTheTurnOfLongThings) {
  const glm::vec3 half{1.5f, 0.15f, 0.15f};
  for (float degrees : {0.0f, 30.0f, 90.0f}) {
    const glm::mat4 model =
        glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 0.0f}), glm::radians(degrees), glm::vec3{0, 1, 0});
    ShadowItem shadow;
    ASSERT_TRUE(MeshQueue::shadowOf(model, half, 0.0f, 1.0f, shadow)) << degrees;
    // Columns 0 and 2 of the model are the bar's own x and z axes in world space. Dropping y gives
    // their directions on the ground, still of unit length because the model has no scale and
    // turns about the vertical.
    const glm::vec2 along = glm::vec2(model[0].x, model[0].z);
    const glm::vec2 across = glm::vec2(model[2].x, model[2].z);
    // How far the ellipse reaches in a direction: it covers the bar's ends and keeps close
    // to its sides.
    const auto reach = [&](const glm::vec2& direction) {
      // The half-width of an ellipse in a unit direction is the root of the summed squares of its
      // axes' projections. This works whichever axis is the long one: axes (2, 0) and (0, 0.3)
      // reach 2 along x and 0.3 along the other.
      return std::hypot(glm::dot(shadow.axisA, direction), glm::dot(shadow.axisB, direction));
    };
    EXPECT_GT(reach(along), 1.5f) << degrees;
    EXPECT_LT(reach(across), 0.5f) << degrees;
  }
}

// The packing order matters to whoever reads the instance: scale goes in xy and offset in zw of
// uvTransform, while frost rides in w behind the emissive colour. A frost of 3 must arrive clamped
// to 1.
TEST(MeshQueue, InstancesCarryTheMaterial) {
  MeshItem m = item(Primitive::Cylinder, TextureKind::Lava, 3.0f);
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

// A camera at the origin looking along +z with a 60 degree view on a square screen of 600
// pixels.
MeshView cameraView() {
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  // glm::perspective looks down -z by default while the scene looks along +z, so z is mirrored: a
  // point at z = 10 becomes -10 and lies in front of the camera.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f});
  // The last argument is pixels per unit of size at distance 1: 300 / tan(30°) is about 520, so a
  // thing 1 unit tall at distance 10 covers about 52 pixels.
  return MeshView::of(projection * view, kEye, kForward, 300.0f / std::tan(glm::radians(30.0f)));
}

MeshItem placedAt(Primitive mesh, const glm::vec3& at, float size = 1.0f) {
  MeshItem m = item(mesh, TextureKind::None, 0.0f);
  m.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3{size});
  return m;
}

// At z = 10 the view is 10 * tan(30°), about 5.77, wide to either side. The cube centred at x = 6
// begins at 5.5, so it is partly visible and must stay although its centre is outside.
TEST(MeshQueue, LeavesOutWhatLiesWhollyOutsideTheView) {
  const struct {
    const char* name;
    glm::vec3 at;
    bool kept;
  } cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -5}, false},
      {"far to the left", {-30, 0, 10}, false},
      {"across the right edge", {6.0f, 0, 10}, true},
      {"beyond the far plane", {0, 0, 150}, false},
  };
  for (const auto& c : cases) {
    MeshQueue queue;
    queue.build({placedAt(Primitive::Cube, c.at)}, cameraView());
    EXPECT_EQ(queue.instances().size(), c.kept ? 1u : 0u) << c.name;
    EXPECT_EQ(queue.culledCount(), c.kept ? 0 : 1) << c.name;
  }
  // Past the end of the fog, things and their shadows are the fog's colour alone.
  MeshView foggy = cameraView();
  foggy.fogEnd = 40.0f;
  const struct {
    const char* name;
    float z;
    bool kept;
  } fogCases[] = {
      {"in the fog", 39.0f, true}, {"reaching back out of it", 40.4f, true}, {"wholly in it", 42.0f, false}};
  // The nearest face decides: a cube at 40.4 starts at 39.9, just short of the fog's end at 40,
  // while one at 42 starts at 41.5. Unlike culling by the view's edges, full fog removes the
  // shadow as well.
  for (const auto& c : fogCases) {
    MeshItem thing = placedAt(Primitive::Cube, {0, 0.5f, c.z});
    thing.castsBlobShadow = true;
    MeshQueue queue;
    queue.build({thing}, foggy);
    EXPECT_EQ(queue.instances().size(), c.kept ? 1u : 0u) << c.name;
    EXPECT_EQ(queue.shadows().size(), c.kept ? 1u : 0u) << c.name;
  }

  // A shadow still falls from a thing just outside the view.
  MeshItem behind = placedAt(Primitive::Cube, {0, 0.5f, -1.0f});
  behind.castsBlobShadow = true;
  MeshQueue queue;
  queue.build({behind}, cameraView());
  EXPECT_EQ(queue.shadows().size(), 1u);
}

// Detail 0 is the finest and higher numbers are coarser, so the value may not fall as the sphere
// moves away.
TEST(MeshQueue, SmallRoundThingsAreDrawnWithLessDetailInTheirOwnBatches) {
  const MeshView view = cameraView();
  const float distances[] = {2.0f, 8.0f, 30.0f, 90.0f};
  int previous = -1;
  for (float z : distances) {
    const int detail = MeshQueue::detailFor(placedAt(Primitive::Sphere, {0, 0, z}), view);
    EXPECT_GE(detail, previous) << "at " << z;
    previous = detail;
  }
  EXPECT_EQ(MeshQueue::detailFor(placedAt(Primitive::Sphere, {0, 0, 2.0f}), view), 0);
  EXPECT_EQ(MeshQueue::detailFor(placedAt(Primitive::Sphere, {0, 0, 90.0f}), view), PrimitiveMesh::kDetailLevels - 1);
  EXPECT_EQ(MeshQueue::detailFor(placedAt(Primitive::Cube, {0, 0, 90.0f}), view), 0) << "boxes have one detail";
  EXPECT_EQ(MeshQueue::detailFor(placedAt(Primitive::Sphere, {0, 0, 90.0f}), MeshView{}), 0)
      << "without a screen to measure on, everything at full detail";

  // The sides a round thing needs follow its girth, not its length.
  MeshItem trunk = placedAt(Primitive::Cylinder, {0, 0, 8.0f});
  // At distance 8 a width of 0.3 is about 19 pixels. Stretching the trunk 12 times in length keeps
  // that width and so its detail, while the stout one, 2.4 wide at about 156 pixels, needs a finer
  // mesh.
  trunk.model = glm::scale(trunk.model, {0.3f, 1.0f, 0.3f});
  MeshItem tallTrunk = trunk;
  tallTrunk.model = glm::scale(tallTrunk.model, {1.0f, 12.0f, 1.0f});
  const int trunkDetail = MeshQueue::detailFor(trunk, view);
  EXPECT_GT(trunkDetail, 0);
  EXPECT_EQ(MeshQueue::detailFor(tallTrunk, view), trunkDetail);
  MeshItem stoutTrunk = trunk;
  stoutTrunk.model = glm::scale(stoutTrunk.model, {8.0f, 1.0f, 8.0f});
  EXPECT_LT(MeshQueue::detailFor(stoutTrunk, view), trunkDetail);

  MeshQueue queue;
  queue.build({placedAt(Primitive::Sphere, {0, 0, 2}), placedAt(Primitive::Sphere, {0, 0, 90}),
               placedAt(Primitive::Sphere, {1, 0, 90})},
              view);
  // All three spheres share mesh and texture, so detail alone splits them; the two far ones must
  // still merge.
  ASSERT_EQ(queue.opaqueBatches().size(), 2u);
  EXPECT_EQ(queue.opaqueBatches()[0].detail, 0);
  EXPECT_EQ(queue.opaqueBatches()[1].detail, PrimitiveMesh::kDetailLevels - 1);
  EXPECT_EQ(queue.opaqueBatches()[1].instanceCount, 2);
}

}  // namespace
}  // namespace fb
