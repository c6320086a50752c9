/*
 * Owns the multisampled colour and depth renderbuffers a frame is drawn into and carries the
 * result to the window's back buffer. ensure must succeed before bindForDrawing; the drawing and
 * then present follow, and readPixels reads what is in the back buffer. With zero samples no GL
 * object is made: framebuffer id 0, the window's own, takes the place of the draw framebuffer and
 * present returns at once. The stored size, sample count and valid_ decide whether ensure can keep
 * what it has.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "platform/render/GlApi.h"

namespace fb {
namespace {

// Setting the id back to 0 lets destroy run repeatedly, or on a half-built target, without
// deleting anything twice.
void deleteFramebuffer(unsigned& id) {
  if (id != 0) glDeleteFramebuffers(1, &id);
  id = 0;
}

void deleteRenderbuffer(unsigned& id) {
  if (id != 0) glDeleteRenderbuffers(1, &id);
  id = 0;
}

// A sample count of 0 gives ordinary single-sample storage, so the draw buffers and the resolve
// buffer share this helper. The new renderbuffer stays bound.
unsigned makeRenderbuffer(int samples, GLenum format, int width, int height) {
  unsigned id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return id;
}

}  // namespace

RenderTarget::~RenderTarget() { destroy(); }

void RenderTarget::destroy() {
  deleteFramebuffer(drawFramebuffer_);
  deleteFramebuffer(resolveFramebuffer_);
  deleteRenderbuffer(drawColor_);
  deleteRenderbuffer(drawDepth_);
  deleteRenderbuffer(resolveColor_);
  // New buffers may resolve differently, so the next present has to test the direct way again.
  directResolveChecked_ = false;
  width_ = height_ = samples_ = 0;
  valid_ = false;
}

bool RenderTarget::ensure(int width, int height, int samples, std::string& error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamping comes before the comparison below: a request for 8 on a GPU that offers 4 becomes 4
  // and matches samples_, where the raw 8 would reallocate on each call.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (samples == 1) samples = 0;
  if (valid_ && width == width_ && height == height_ && samples == samples_) return true;
  destroy();
  // The size is stored before the early return because bindForDrawing and readPixels need it
  // without multisampling too.
  width_ = width;
  height_ = height;
  samples_ = samples;
  if (samples == 0) {
    valid_ = true;
    return true;
  }
  drawColor_ = makeRenderbuffer(samples, GL_RGBA8, width, height);
  drawDepth_ = makeRenderbuffer(samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "render target " + std::to_string(width) + "x" + std::to_string(height) + " with " +
            std::to_string(samples) + " samples is not supported";
    destroy();
    return false;
  }
  valid_ = true;
  return true;
}

// Needs no depth buffer, as present copies colour only. It leaves its framebuffer bound; present
// goes back to 0 at the end.
bool RenderTarget::createResolveTarget() {
  resolveColor_ = makeRenderbuffer(0, GL_RGBA8, width_, height_);
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::present() {
  if (drawFramebuffer_ == 0) return;
  const auto blit = [this](unsigned from, unsigned to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  if (resolveFramebuffer_ == 0) {
    // Errors left by earlier calls are drained first, so that the check after the blit reports on
    // the blit alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    blit(drawFramebuffer_, 0);
    // The first resolve tells whether the back buffer takes it directly.
    if (!directResolveChecked_) {
      directResolveChecked_ = true;
      if (glGetError() != GL_NO_ERROR && createResolveTarget()) {
        blit(drawFramebuffer_, resolveFramebuffer_);
        blit(resolveFramebuffer_, 0);
      }
    }
  } else {
    blit(drawFramebuffer_, resolveFramebuffer_);
    blit(resolveFramebuffer_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTarget::readPixels(std::vector<std::uint8_t>& rgba) const {
  if (!valid_ || width_ <= 0 || height_ <= 0) return false;
  const size_t row = static_cast<size_t>(width_) * 4;
  rgba.resize(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads from the bottom row up; images are stored top row first.
  std::vector<std::uint8_t> swap(row);
  // Rows are swapped in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places
  // and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = &rgba[static_cast<size_t>(y) * row];
    std::uint8_t* bottom = &rgba[static_cast<size_t>(height_ - 1 - y) * row];
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  return true;
}

}  // namespace fb
