/*
 * Checks the generated vertex and index data of the built-in shapes: winding, normals, enclosed
 * volume, extents, and how they simplify at coarser detail. The parameterized tests run once for
 * each PrimitiveCase in the list at the instantiation, so a shape added there gets the same
 * checks. The plain tests below them cover detail levels and the facing of flat shapes. Meshes are
 * read as indexed triangles, three indices at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/PrimitiveMesh.h"

namespace fb {
namespace {

constexpr float kPi = 3.14159265f;

// The name becomes part of the test's name, so googletest needs it unique and made of letters,
// digits or underscores. When closed is false the volume is not read.
struct PrimitiveCase {
  const char* name;
  Primitive primitive;
  bool closed;
  float volume;  // of the ideal solid; the tessellated one is a little smaller
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every triangle must turn about the outward normal, or culling hides the wrong side.
TEST_P(PrimitiveMeshTest, TrianglesFaceAlongTheirNormals) {
  const MeshData mesh = PrimitiveMesh::build(GetParam().primitive);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  int checked = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // By the right-hand rule this points towards the side from which a, b, c run
    // counter-clockwise. Its length is twice the triangle's area, so a collapsed triangle has no
    // direction to compare.
    const glm::vec3 turn = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(turn) < 1e-7f) continue;  // the rings at a sphere's poles
    const glm::vec3 normal = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(turn, normal), 0.0f) << "triangle " << i / 3;
    ++checked;
  }
  // Guards against a mesh whose triangles were all skipped as too small, which would otherwise
  // pass untested.
  EXPECT_GT(checked, 0);
}

// The divergence theorem: a closed mesh wound outwards encloses a positive volume, and
// the right one if it is sized as the scene expects.
TEST_P(PrimitiveMeshTest, ClosedPrimitivesEncloseTheirVolume) {
  const PrimitiveCase& c = GetParam();
  if (!c.closed) GTEST_SKIP() << "a flat primitive has no inside";
  const MeshData mesh = PrimitiveMesh::build(c.primitive);
  float volume = 0.0f;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3& d = mesh.vertices[mesh.indices[i + 2]].position;
    // Adds the signed volume of the tetrahedron from the origin to this triangle. Each of a unit
    // cube's 12 triangles has area 1/2 and lies 1/2 from the centre, giving 1/12, and together 1.
    // Inward winding flips the sign, so a mesh turned inside out fails as well as one of the wrong
    // size.
    volume += glm::dot(a, glm::cross(b, d)) / 6.0f;
  }
  EXPECT_NEAR(volume, c.volume, c.volume * 0.03f);
}

// Both ends are compared with the same half extent, so a mesh must be centred on the origin as
// well as have the right size.
TEST_P(PrimitiveMeshTest, FitsItsStatedExtents) {
  const MeshData mesh = PrimitiveMesh::build(GetParam().primitive);
  glm::vec3 low{1e9f};
  glm::vec3 high{-1e9f};
  for (const MeshVertex& v : mesh.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  const glm::vec3 half = PrimitiveMesh::halfExtents(GetParam().primitive);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(high[axis], half[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(low[axis], -half[axis], 1e-4f) << "axis " << axis;
  }
}

// The volumes follow from a radius of 0.5: the sphere is pi/6, the cylinder pi/4 times a height of
// 2, and the capsule a middle part of length 1 plus two half-spheres, about 1.31 in all.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveCase{"Cube", Primitive::Cube, true, 1.0f},
                                           PrimitiveCase{"Sphere", Primitive::Sphere, true, kPi / 6.0f},
                                           PrimitiveCase{"Capsule", Primitive::Capsule, true, kPi * 0.25f + kPi / 6.0f},
                                           PrimitiveCase{"Cylinder", Primitive::Cylinder, true, kPi * 0.25f * 2.0f},
                                           PrimitiveCase{"Plane", Primitive::Plane, false, 0.0f},
                                           PrimitiveCase{"Quad", Primitive::Quad, false, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// Coarser details are for things drawn small: far fewer triangles, much the same solid.
TEST(PrimitiveMesh, CoarserDetailsKeepTheShapeWithFewerTriangles) {
  const struct {
    Primitive primitive;
    float volume;
  } cases[] = {{Primitive::Sphere, kPi / 6.0f},
               {Primitive::Capsule, kPi * 0.25f + kPi / 6.0f},
               {Primitive::Cylinder, kPi * 0.5f}};
  for (const auto& c : cases) {
    // Larger than any index count expected here, so detail 0 passes and each later level must be
    // strictly smaller than the one before.
    size_t previous = 1u << 30;
    for (int detail = 0; detail < PrimitiveMesh::kDetailLevels; ++detail) {
      const MeshData mesh = PrimitiveMesh::build(c.primitive, detail);
      EXPECT_LT(mesh.indices.size(), previous) << static_cast<int>(c.primitive) << " at detail " << detail;
      previous = mesh.indices.size();
      float volume = 0.0f;
      for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 area = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                                          mesh.vertices[mesh.indices[i + 2]].position - a);
        // The cross product is twice the area, so every triangle at every level must exceed an
        // area of 5e-7. A sliver would cost work without adding to the shape.
        EXPECT_GT(glm::length(area), 1e-6f) << "a sliver at triangle " << i / 3 << ", detail " << detail;
        volume += glm::dot(a, glm::cross(mesh.vertices[mesh.indices[i + 1]].position,
                                         mesh.vertices[mesh.indices[i + 2]].position)) /
                  6.0f;
      }
      // Flat facets cut inside the curved surface, so the tolerance is wider than the 3% used
      // above. With its corners on the true circle, an eight-sided cylinder keeps about 90% of the
      // volume and passes, while a five-sided one keeps about 76% and fails.
      EXPECT_NEAR(volume, c.volume, c.volume * 0.2f) << static_cast<int>(c.primitive) << " at detail " << detail;
    }
  }
  // A cube has no curve to simplify, so asking for a coarser level must return as many indices as
  // the default.
  EXPECT_EQ(PrimitiveMesh::build(Primitive::Cube, 3).indices.size(),
            PrimitiveMesh::build(Primitive::Cube).indices.size());
}

// The first vertex stands for the whole face. That the triangles wind to match these normals is
// checked in TrianglesFaceAlongTheirNormals, so a change of facing has to alter both normal and
// winding.
TEST(PrimitiveMesh, FlatPrimitivesFaceWhereTheSceneExpects) {
  EXPECT_EQ(PrimitiveMesh::build(Primitive::Plane).vertices[0].normal, glm::vec3(0, 1, 0));
  // A quad faces an unrotated camera, which looks along +Z.
  EXPECT_EQ(PrimitiveMesh::build(Primitive::Quad).vertices[0].normal, glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace fb
