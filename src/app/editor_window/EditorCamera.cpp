/*
 * Builds the render camera from the pan, zoom and run state, and makes from it the matrix that
 * carries points between world and window. Picking inverts that matrix into a ray and meets the
 * ray with a horizontal plane; the top view's zoom picks this way twice to hold the mouse's point
 * still. Each pixel conversion starts from camera(), so a change to the view there also moves
 * where clicks land.
 */
#include "app/editor_window/EditorCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr float kMinSpan = 6.0f;
constexpr float kMaxSpan = 400.0f;
constexpr float kZoomStep = 1.15f;

// A window with no height counts as square, which avoids dividing by zero.
float aspectOf(glm::ivec2 framebuffer) {
  return framebuffer.y > 0 ? static_cast<float>(framebuffer.x) / static_cast<float>(framebuffer.y) : 1.0f;
}

}  // namespace

fb::Camera EditorCamera::camera(glm::ivec2 framebuffer) const {
  fb::Camera c;
  if (mode == Mode::Top) {
    c.position = topCentre + fb::Vec3(0.0f, kTopHeight, 0.0f);
    // Looking straight down with the track's forward (+z) up the window and +x to the right.
    c.rotation = glm::angleAxis(glm::radians(90.0f), fb::Vec3(1.0f, 0.0f, 0.0f));
    c.orthographicHeight = topSpan;
    c.nearPlane = 1.0f;
    // With topCentre at height 0 the view reaches 40 units below the track's plane.
    c.farPlane = kTopHeight + 40.0f;
    return c;
  }
  c.position = fb::Vec3(runX, kRunHeight, runZ - kRunBehind);
  const fb::Vec3 aim(runX, kAimHeight, runZ + kAimAhead);
  const fb::Vec3 forward = glm::normalize(aim - c.position);
  c.rotation = fb::lookRotation(forward);
  c.verticalFovDegrees = kRunFov;
  c.nearPlane = 0.1f;
  c.farPlane = 200.0f;
  (void)framebuffer;
  return c;
}

// The renderer's own view: the camera looks along its +z, GL's eye along -z.
glm::mat4 EditorCamera::viewProjection(glm::ivec2 framebuffer) const {
  const fb::Camera c = camera(framebuffer);
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(c.rotation);
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
  const float aspect = aspectOf(framebuffer);
  glm::mat4 projection = glm::perspective(glm::radians(c.verticalFovDegrees), aspect, c.nearPlane, c.farPlane);
  // Only the top view sets an orthographic height; its projection then replaces the perspective
  // one.
  if (c.orthographicHeight > 0.0f) {
    const float h = 0.5f * c.orthographicHeight;
    projection = glm::ortho(-h * aspect, h * aspect, -h, h, c.nearPlane, c.farPlane);
  }
  return projection * view;
}

void EditorCamera::ray(fb::Vec2 pixel, glm::ivec2 framebuffer, fb::Vec3& origin, fb::Vec3& direction) const {
  const glm::mat4 inverse = glm::inverse(viewProjection(framebuffer));
  // Maps the window to -1..1: pixel 600 of 800 gives 0.5. The floor of 1 guards an empty window.
  const float nx = 2.0f * pixel.x / static_cast<float>(std::max(framebuffer.x, 1)) - 1.0f;
  const float ny = 2.0f * pixel.y / static_cast<float>(std::max(framebuffer.y, 1)) - 1.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(nx, ny, 1.0f, 1.0f);
  // The inverse of a perspective matrix leaves w other than 1, so both points are divided by it
  // before use.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  origin = fb::Vec3(nearPoint);
  direction = glm::normalize(fb::Vec3(farPoint) - fb::Vec3(nearPoint));
}

std::optional<fb::Vec3> EditorCamera::pointOnPlane(fb::Vec2 pixel, glm::ivec2 framebuffer, float height) const {
  fb::Vec3 origin, direction;
  ray(pixel, framebuffer, origin, direction);
  // A ray almost level with the plane would meet it nowhere, or absurdly far off.
  if (std::fabs(direction.y) < 1e-5f) return std::nullopt;
  const float t = (height - origin.y) / direction.y;
  if (t < 0.0f) return std::nullopt;
  return origin + t * direction;
}

std::optional<fb::Vec2> EditorCamera::pixelOf(fb::Vec3 world, glm::ivec2 framebuffer) const {
  const glm::vec4 clip = viewProjection(framebuffer) * glm::vec4(world, 1.0f);
  // In the run view w is the distance ahead of the camera; dividing by a negative one would mirror
  // points from behind into the window.
  if (clip.w <= 1e-5f) return std::nullopt;
  const fb::Vec3 ndc = fb::Vec3(clip) / clip.w;
  return fb::Vec2((ndc.x + 1.0f) * 0.5f * static_cast<float>(framebuffer.x),
                  (ndc.y + 1.0f) * 0.5f * static_cast<float>(framebuffer.y));
}

void EditorCamera::pan(fb::Vec2 pixels, glm::ivec2 framebuffer) {
  if (mode == Mode::Top) {
    // The centre moves against the drag so the track follows the mouse: a span of 40 over 800
    // pixels is 0.05 units per pixel, the same across as up.
    const float unitsPerPixel = topSpan / static_cast<float>(std::max(framebuffer.y, 1));
    topCentre.x -= pixels.x * unitsPerPixel;
    topCentre.z -= pixels.y * unitsPerPixel;
    return;
  }
  // The run view slides along the track, as the runner would.
  runZ -= pixels.y * 0.05f;
}

void EditorCamera::zoom(float steps, fb::Vec2 about, glm::ivec2 framebuffer) {
  if (mode == Mode::Run) {
    runZ += steps * 2.0f;
    return;
  }
  // Must be taken before the span changes. One step in takes a span of 40 to about 34.8, and the
  // centre then shifts by the difference between the two picks.
  const std::optional<fb::Vec3> before = pointOnPlane(about, framebuffer);
  topSpan = std::clamp(topSpan * std::pow(kZoomStep, -steps), kMinSpan, kMaxSpan);
  const std::optional<fb::Vec3> after = pointOnPlane(about, framebuffer);
  // The point under the mouse stays under it.
  if (before && after) topCentre += fb::Vec3(before->x - after->x, 0.0f, before->z - after->z);
}

void EditorCamera::lookAt(fb::Vec3 point) {
  topCentre = fb::Vec3(point.x, 0.0f, point.z);
  // Stands the runner short of the point, so the run camera aims exactly at its z.
  runZ = point.z - kAimAhead;
  runX = 0.0f;
}
