#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fb {

// Where a frame is drawn. Without multisampling that is the window's back buffer itself.
// With it, a multisampled colour and depth target that is resolved into the back buffer
// by a blit: window multisampling would not show in pixels read back for screenshots.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Reallocates only when the size or the sample count changes; samples above what the
  // GPU offers are lowered.
  bool ensure(int width, int height, int samples, std::string& error);
  void destroy();

  void bindForDrawing() const;
  // Leaves the finished frame in the window's back buffer.
  void present();
  // The back buffer as RGBA, top row first. Valid between present() and the swap: after
  // the swap the back buffer's contents are undefined (Xvfb shows black there).
  bool readPixels(std::vector<std::uint8_t>& rgba) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  bool createResolveTarget();

  unsigned drawFramebuffer_ = 0;
  unsigned drawColor_ = 0;
  unsigned drawDepth_ = 0;
  // Only when the back buffer's format differs from ours, which a multisample resolve
  // cannot convert: resolve here first, then copy.
  unsigned resolveFramebuffer_ = 0;
  unsigned resolveColor_ = 0;
  bool directResolveChecked_ = false;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool valid_ = false;
};

}  // namespace fb
