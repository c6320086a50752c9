#pragma once

#include <cstddef>

#include "platform/render/GpuBuffer.h"
#include "platform/render/MeshData.h"
#include "platform/render/VertexArray.h"

namespace fb {

// One primitive's geometry on the GPU, drawn many times per call with per-instance data
// (placement and material) read from a shared instance buffer.
class GpuMesh {
 public:
  void upload(const MeshData& mesh);
  void destroy();
  // Draws `count` instances whose data starts `byteOffset` bytes into `instances`.
  void drawInstanced(const GpuBuffer& instances, std::size_t byteOffset, int count) const;
  int triangleCount() const { return indexCount_ / 3; }

 private:
  VertexArray array_;
  GpuBuffer vertices_;
  GpuBuffer indices_;
  int indexCount_ = 0;
};

}  // namespace fb
