/*
 * Owns one OpenGL vertex array and records in it where shader inputs read their data; the context
 * it was created in must be current for these calls, destruction included.
 */
#include "platform/render/VertexArray.h"

#include <cstdint>

#include "platform/render/GlApi.h"
#include "platform/render/GpuBuffer.h"

namespace fb {

VertexArray::~VertexArray() { destroy(); }

void VertexArray::create() {
  destroy();
  glGenVertexArrays(1, &id_);
}

void VertexArray::destroy() {
  if (id_ != 0) {
    glDeleteVertexArrays(1, &id_);
    id_ = 0;
  }
}

void VertexArray::bind() const { glBindVertexArray(id_); }

void VertexArray::attach(const GpuBuffer& buffer, std::size_t stride, const VertexAttribute* attributes, int count,
                         bool perInstance, std::size_t baseOffset) const {
  bind();
  // glVertexAttribPointer records whichever buffer is bound here, so this must come before the
  // loop.
  glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
  for (int i = 0; i < count; ++i) {
    const VertexAttribute& a = attributes[i];
    const auto location = static_cast<GLuint>(a.location);
    const bool bytes = a.type == VertexAttribute::Type::UnsignedByteNormalized;
    const void* pointer = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(baseOffset + a.offset));
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, a.components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), pointer);
    // Set in both cases, so a location once used per instance returns to per vertex when attached
    // again.
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
  }
}

}  // namespace fb
