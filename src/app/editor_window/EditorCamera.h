#pragma once
#include <optional>

#include "platform/EngineInternal.h"
#include "platform/math/Math.h"
#include "platform/render/RenderFrame.h"

// The editor's two ways of seeing a level: from straight above, to scale (the top view), or
// as the run's camera sees it from behind the runner at some point along the track. Either
// turns a pixel of the window into a point on the track's plane and back, which is how the
// mouse places, picks and drags pieces.
class EditorCamera {
 public:
  enum class Mode { Top, Run };

  // The run rig of the game scene: behind and above the runner, aiming a little ahead.
  static constexpr float kRunHeight = 6.0f;
  static constexpr float kRunBehind = 8.0f;
  static constexpr float kAimHeight = 1.0f;
  static constexpr float kAimAhead = 4.0f;
  static constexpr float kRunFov = 60.0f;
  // How high above the track the top view looks down from (everything of a level is lower).
  static constexpr float kTopHeight = 60.0f;

  Mode mode = Mode::Top;
  // Top view: the track point at the middle of the window and the world units it shows from
  // top to bottom.
  fb::Vec3 topCentre{0.0f, 0.0f, 20.0f};
  float topSpan = 40.0f;
  // Run view: where along (and across) the track the runner would stand.
  float runZ = 0.0f;
  float runX = 0.0f;

  // The view for a window of this many pixels.
  fb::Camera camera(glm::ivec2 framebuffer) const;
  // Where the pixel (y up) looks at the plane y = height; none when it looks away from it.
  std::optional<fb::Vec3> pointOnPlane(fb::Vec2 pixel, glm::ivec2 framebuffer, float height = 0.0f) const;
  // The ray under a pixel: its start and unit direction.
  void ray(fb::Vec2 pixel, glm::ivec2 framebuffer, fb::Vec3& origin, fb::Vec3& direction) const;
  // The pixel (y up) a world point shows at; none when it is behind the camera.
  std::optional<fb::Vec2> pixelOf(fb::Vec3 world, glm::ivec2 framebuffer) const;

  // The top view moved by a drag of `pixels`, and zoomed about a pixel by wheel steps.
  void pan(fb::Vec2 pixels, glm::ivec2 framebuffer);
  void zoom(float steps, fb::Vec2 about, glm::ivec2 framebuffer);
  // Both views brought to a point of the track (a selected piece).
  void lookAt(fb::Vec3 point);

 private:
  glm::mat4 viewProjection(glm::ivec2 framebuffer) const;
};
