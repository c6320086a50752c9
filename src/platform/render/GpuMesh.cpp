/*
 * Puts a mesh's vertices and 16-bit indices into GPU buffers tied together by a vertex array, then
 * draws them instanced. Upload sets the per-vertex inputs once, while each draw sets the
 * per-instance inputs again, so upload must come first.
 */
#include "platform/render/GpuMesh.h"

#include <cstddef>

#include "platform/render/GlApi.h"
#include "platform/render/MeshQueue.h"

namespace fb {
namespace {

using Type = VertexAttribute::Type;

constexpr VertexAttribute kVertexAttributes[] = {
    {0, 3, Type::Float, offsetof(MeshVertex, position)},
    {1, 3, Type::Float, offsetof(MeshVertex, normal)},
    {2, 2, Type::Float, offsetof(MeshVertex, uv)},
};

// A matrix input takes four consecutive locations, one per four-float column, hence the 16-byte
// steps over 3 to 6.
constexpr VertexAttribute kInstanceAttributes[] = {
    {3, 4, Type::Float, offsetof(MeshInstance, model)},
    {4, 4, Type::Float, offsetof(MeshInstance, model) + 16},
    {5, 4, Type::Float, offsetof(MeshInstance, model) + 32},
    {6, 4, Type::Float, offsetof(MeshInstance, model) + 48},
    {7, 4, Type::Float, offsetof(MeshInstance, color)},
    {8, 4, Type::Float, offsetof(MeshInstance, uvTransform)},
    {9, 4, Type::Float, offsetof(MeshInstance, emissiveFrost)},
};

}  // namespace

void GpuMesh::upload(const MeshData& mesh) {
  array_.create();
  vertices_.create(GpuBuffer::Kind::Vertices);
  indices_.create(GpuBuffer::Kind::Indices);
  vertices_.uploadStatic(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex));
  array_.attach(vertices_, sizeof(MeshVertex), kVertexAttributes, 3, false);
  // The element buffer binding is part of the vertex array's state.
  indices_.uploadStatic(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint16_t));
  indexCount_ = static_cast<int>(mesh.indices.size());
  // Unbound last, so that binding another element buffer later can't replace this mesh's indices.
  glBindVertexArray(0);
}

void GpuMesh::destroy() {
  array_.destroy();
  vertices_.destroy();
  indices_.destroy();
  indexCount_ = 0;
}

void GpuMesh::drawInstanced(const GpuBuffer& instances, std::size_t byteOffset, int count) const {
  // Without a base-instance draw in WebGL 2, each batch points the instance inputs at its
  // own slice of the buffer.
  array_.attach(instances, sizeof(MeshInstance), kInstanceAttributes, 7, true, byteOffset);
  // The null pointer is an offset of zero into the element buffer recorded in the vertex array.
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace fb
