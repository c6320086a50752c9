/*
 * Owns one OpenGL buffer name, bound to the target its kind selects; create must come before an
 * upload.
 */
#include "platform/render/GpuBuffer.h"

#include "platform/render/GlApi.h"

namespace fb {

GpuBuffer::~GpuBuffer() { destroy(); }

unsigned GpuBuffer::target() const { return kind_ == Kind::Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER; }

void GpuBuffer::create(Kind kind) {
  destroy();
  kind_ = kind;
  glGenBuffers(1, &id_);
}

void GpuBuffer::destroy() {
  if (id_ != 0) {
    glDeleteBuffers(1, &id_);
    id_ = 0;
  }
  // Makes the next stream upload size its store afresh.
  capacity_ = 0;
}

void GpuBuffer::bind() const { glBindBuffer(target(), id_); }

void GpuBuffer::uploadStatic(const void* data, std::size_t bytes) {
  bind();
  glBufferData(target(), static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  capacity_ = bytes;
}

void GpuBuffer::uploadStream(const void* data, std::size_t bytes) {
  if (bytes == 0) return;
  bind();
  if (bytes > capacity_) {
    // Half as much again leaves room to grow: 1000 bytes reserve 1500, so a following 1400 keeps
    // that size.
    capacity_ = bytes + bytes / 2;
  }
  glBufferData(target(), static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target(), 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace fb
