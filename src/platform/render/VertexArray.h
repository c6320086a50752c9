#pragma once

#include <cstddef>

namespace fb {

class GpuBuffer;

struct VertexAttribute {
  enum class Type { Float, UnsignedByteNormalized };
  int location;
  int components;
  Type type;
  std::size_t offset;
};

// A vertex array object: which buffers feed which shader inputs.
class VertexArray {
 public:
  VertexArray() = default;
  ~VertexArray();
  VertexArray(const VertexArray&) = delete;
  VertexArray& operator=(const VertexArray&) = delete;

  void create();
  void destroy();
  void bind() const;
  // Points the attributes at `buffer`, starting `baseOffset` bytes in. Instance attributes
  // advance once per instance instead of once per vertex. Binds this array.
  void attach(const GpuBuffer& buffer, std::size_t stride, const VertexAttribute* attributes, int count,
              bool perInstance, std::size_t baseOffset = 0) const;

 private:
  unsigned id_ = 0;
};

}  // namespace fb
