#pragma once

#include <cstddef>

namespace fb {

// A vertex or index buffer on the GPU. Streamed buffers are refilled every frame: each
// upload hands the driver a fresh store so it never waits for the previous frame's draws.
class GpuBuffer {
 public:
  enum class Kind { Vertices, Indices };

  GpuBuffer() = default;
  ~GpuBuffer();
  GpuBuffer(const GpuBuffer&) = delete;
  GpuBuffer& operator=(const GpuBuffer&) = delete;

  void create(Kind kind);
  void destroy();
  // Fills a buffer that stays as it is.
  void uploadStatic(const void* data, std::size_t bytes);
  // Refills a buffer that changes every frame; it grows but never shrinks.
  void uploadStream(const void* data, std::size_t bytes);
  void bind() const;
  unsigned id() const { return id_; }

 private:
  unsigned target() const;

  unsigned id_ = 0;
  Kind kind_ = Kind::Vertices;
  std::size_t capacity_ = 0;
};

}  // namespace fb
