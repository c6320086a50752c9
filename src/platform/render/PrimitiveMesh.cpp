#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace fb {
namespace {

// How finely round primitives are divided at each level of detail: segments round the
// axis, rings of a sphere from pole to pole, and steps of a capsule's quarter circle.
struct Division {
  int segments;
  int rings;
  int steps;
};
constexpr Division kDivisions[PrimitiveMesh::kDetailLevels] = {
    {32, 16, 8}, {16, 8, 4}, {10, 6, 3}, {8, 5, 2}, {6, 4, 2}};

// A polygon through points of a circle is smaller than the circle: a coarse sphere would
// shrink as it moved away and pop back when it came nearer. Coarser levels are widened so
// that their cross-section covers the circle's area; the finest is left exact.
float widening(int detail, int segments) {
  if (detail == 0) return 1.0f;
  const float n = static_cast<float>(segments);
  return std::sqrt(2.0f * kPi / (n * std::sin(2.0f * kPi / n)));
}

// A point of the profile that is turned about the Y axis to make round primitives.
struct ProfilePoint {
  float radius;
  float y;
  float normalRadial;
  float normalY;
  float v;
};

std::uint16_t vertexCount(const MeshData& mesh) { return static_cast<std::uint16_t>(mesh.vertices.size()); }

// Appends a flat quad; the two triangles are wound to face along `normal`.
void addQuad(MeshData& mesh, const glm::vec3 (&corners)[4], const glm::vec3& normal) {
  static constexpr glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::uint16_t base = vertexCount(mesh);
  for (int i = 0; i < 4; ++i) {
    mesh.vertices.push_back({corners[i], normal, kUv[i]});
  }
  const glm::vec3 turn = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
  const bool alongNormal = glm::dot(turn, normal) > 0.0f;
  const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  const std::uint16_t reversed[6] = {0, 2, 1, 0, 3, 2};
  for (std::uint16_t i : alongNormal ? order : reversed) {
    mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
  }
}

// Turns the profile (listed from bottom to top) about Y. Going up the profile and then
// round in the direction of increasing angle keeps the outward side on the right hand.
// A profile point on the axis (a pole) makes one triangle of each quad next to it a sliver
// of no area; those are left out, the rasteriser would only set them up to throw them away.
void addRevolution(MeshData& mesh, const ProfilePoint* profile, int count, int segments, float widen) {
  const std::uint16_t base = vertexCount(mesh);
  for (int j = 0; j < count; ++j) {
    const ProfilePoint& p = profile[j];
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float angle = u * 2.0f * kPi;
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      const glm::vec3 position{widen * p.radius * c, p.y, widen * p.radius * s};
      const glm::vec3 normal = glm::normalize(glm::vec3{p.normalRadial * c, p.normalY, p.normalRadial * s});
      mesh.vertices.push_back({position, normal, {1.0f - u, p.v}});
    }
  }
  const int stride = segments + 1;
  const auto onAxis = [](const ProfilePoint& p) { return std::fabs(p.radius) < 1e-6f; };
  for (int j = 0; j + 1 < count; ++j) {
    for (int i = 0; i < segments; ++i) {
      const auto at = [&](int ring, int column) { return static_cast<std::uint16_t>(base + ring * stride + column); };
      const std::uint16_t a = at(j, i);
      const std::uint16_t b = at(j + 1, i);
      const std::uint16_t c = at(j + 1, i + 1);
      const std::uint16_t d = at(j, i + 1);
      if (!onAxis(profile[j + 1])) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (!onAxis(profile[j])) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
  }
}

// A flat round cap at height y, facing up or down: a fan from one corner of the rim, which
// needs two triangles fewer than one from the centre.
void addDisc(MeshData& mesh, float y, float radius, bool facingUp, int segments) {
  const std::uint16_t first = vertexCount(mesh);
  const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
  for (int i = 0; i < segments; ++i) {
    const float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    mesh.vertices.push_back({{radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
  }
  for (int i = 1; i + 1 < segments; ++i) {
    const auto here = static_cast<std::uint16_t>(first + i);
    const auto next = static_cast<std::uint16_t>(here + 1);
    if (facingUp) {
      mesh.indices.insert(mesh.indices.end(), {first, next, here});
    } else {
      mesh.indices.insert(mesh.indices.end(), {first, here, next});
    }
  }
}

// Quarter circle of a hemisphere from its pole to its equator, or back; `lower` picks
// the bottom one. Points run upwards either way.
void appendHemisphere(std::vector<ProfilePoint>& out, float radius, float centreY, bool lower, float vFrom, float vTo,
                      int steps) {
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    // Angle from the equator: -90 degrees at the bottom pole, +90 at the top pole.
    const float angle = lower ? (-0.5f * kPi + t * 0.5f * kPi) : (t * 0.5f * kPi);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    out.push_back({radius * c, centreY + radius * s, c, s, vFrom + (vTo - vFrom) * t});
  }
}

MeshData buildCube() {
  MeshData mesh;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3{1, 0, 0} : glm::vec3{0, 1, 0};
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * 0.5f;
    const glm::vec3 corners[4] = {c - 0.5f * u - 0.5f * v, c + 0.5f * u - 0.5f * v, c + 0.5f * u + 0.5f * v,
                                  c - 0.5f * u + 0.5f * v};
    addQuad(mesh, corners, n);
  }
  return mesh;
}

MeshData buildSphere(const Division& division, float widen) {
  MeshData mesh;
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= division.rings; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(division.rings);
    const float angle = -0.5f * kPi + t * kPi;
    profile.push_back({0.5f * std::cos(angle), 0.5f * std::sin(angle), std::cos(angle), std::sin(angle), t});
  }
  addRevolution(mesh, profile.data(), static_cast<int>(profile.size()), division.segments, widen);
  return mesh;
}

MeshData buildCapsule(const Division& division, float widen) {
  MeshData mesh;
  std::vector<ProfilePoint> profile;
  appendHemisphere(profile, 0.5f, -0.5f, true, 0.0f, 0.25f, division.steps);
  appendHemisphere(profile, 0.5f, 0.5f, false, 0.75f, 1.0f, division.steps);
  addRevolution(mesh, profile.data(), static_cast<int>(profile.size()), division.segments, widen);
  return mesh;
}

MeshData buildCylinder(const Division& division, float widen) {
  MeshData mesh;
  const ProfilePoint side[2] = {{0.5f, -1.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f, 1.0f}};
  addRevolution(mesh, side, 2, division.segments, widen);
  addDisc(mesh, 1.0f, 0.5f * widen, true, division.segments);
  addDisc(mesh, -1.0f, 0.5f * widen, false, division.segments);
  return mesh;
}

MeshData buildPlane() {
  // Divided 10 x 10, so that light and fog worked out at the corners follow a long track.
  // UV u runs along +X and v along +Z, so a texture scrolls forward with the track.
  constexpr int kCells = 10;
  MeshData mesh;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const float u = static_cast<float>(i) / kCells;
      const float v = static_cast<float>(j) / kCells;
      mesh.vertices.push_back({{10.0f * u - 5.0f, 0.0f, 10.0f * v - 5.0f}, {0.0f, 1.0f, 0.0f}, {u, v}});
    }
  }
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      const auto at = [](int x, int z) { return static_cast<std::uint16_t>(z * (kCells + 1) + x); };
      const std::uint16_t a = at(i, j);
      const std::uint16_t b = at(i + 1, j);
      const std::uint16_t c = at(i + 1, j + 1);
      const std::uint16_t d = at(i, j + 1);
      // +X then +Z turns about -Y; facing up needs the other way round.
      mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
    }
  }
  return mesh;
}

MeshData buildQuad() {
  MeshData mesh;
  const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  addQuad(mesh, corners, {0, 0, -1});
  return mesh;
}

}  // namespace

bool PrimitiveMesh::isRound(Primitive primitive) {
  return primitive == Primitive::Sphere || primitive == Primitive::Capsule || primitive == Primitive::Cylinder;
}

int PrimitiveMesh::segments(int detail) { return kDivisions[std::clamp(detail, 0, kDetailLevels - 1)].segments; }

MeshData PrimitiveMesh::build(Primitive primitive, int detail) {
  detail = std::clamp(detail, 0, kDetailLevels - 1);
  const Division& division = kDivisions[detail];
  const float widen = widening(detail, division.segments);
  switch (primitive) {
    case Primitive::Cube:
      return buildCube();
    case Primitive::Sphere:
      return buildSphere(division, widen);
    case Primitive::Capsule:
      return buildCapsule(division, widen);
    case Primitive::Cylinder:
      return buildCylinder(division, widen);
    case Primitive::Plane:
      return buildPlane();
    case Primitive::Quad:
      return buildQuad();
  }
  return buildCube();
}

glm::vec3 PrimitiveMesh::halfExtents(Primitive primitive) { return primitiveHalfExtents(primitive); }

}  // namespace fb
