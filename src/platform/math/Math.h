#pragma once

// Vector, rotation and scalar helpers of the engine, on glm.
//
// The world is left-handed and y-up: +x is right, +y is up, +z is forward, as seen when
// looking along +z with +y up. Positive angles turn by the left-hand rule: thumb along the
// axis, fingers curl in the positive sense. So a turn of +90 degrees about up takes forward
// to right, about right takes forward to down, and about forward takes up to left.
// These are the same numbers as the usual quaternion formulas; only the meaning of the
// axes differs. glm's own camera helpers (lookAt, perspective, quatLookAt) assume a
// right-handed view with -z forward and must not be used for scene rotations: use
// lookRotation below.
//
// Euler angles are in degrees and mean: turn z degrees about the world z axis, then
// x degrees about the world x axis, then y degrees about the world y axis (so a rotation
// is yaw * pitch * roll). toEulerDegrees gives every angle in [0, 360).
//
// Include glm only through this header, so that every translation unit sees the same glm
// configuration: with it, a default-constructed vector is zero and a default quaternion is
// no rotation, as scene fields expect.

#ifndef GLM_FORCE_CTOR_INIT
#define GLM_FORCE_CTOR_INIT
#endif
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Color = glm::vec4;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi * 2.0f / 360.0f;
inline constexpr float kRadToDeg = 360.0f / (kPi * 2.0f);

// ---- scalars -------------------------------------------------------------------------

// Unlike std::clamp this is defined when min > max: a value below min gives min.
inline float clamp(float value, float min, float max) {
  if (value < min) {
    return min;
  }
  if (value > max) {
    return max;
  }
  return value;
}

inline float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

// 1 for zero and positive values, -1 for negative ones: never 0.
inline float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

inline float atan2(float y, float x) { return std::atan2(y, x); }

// Wraps t into [0, length]; a length of 0 or less gives 0 rather than NaN.
float repeat(float t, float length);

// Shortest signed turn in degrees from current to target, in (-180, 180].
float deltaAngle(float current, float target);

// Steps towards target by at most maxDelta and lands on it when closer; a negative
// maxDelta moves away.
float moveTowards(float current, float target, float maxDelta);

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// ---- vectors -------------------------------------------------------------------------

inline Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color lerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
inline Color lerp(Color a, Color b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

inline float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }
inline float magnitude(Vec3 v) { return std::sqrt(sqrMagnitude(v)); }
inline float distance(Vec3 a, Vec3 b) { return magnitude(b - a); }

// Unit vector along v; vectors too short to have a direction stay zero instead of NaN.
Vec3 normalized(Vec3 v);

// v shortened to maxLength if it is longer; a negative maxLength counts as 0.
Vec3 clampMagnitude(Vec3 v, float maxLength);

// Steps along the straight line to target by at most maxDelta, landing on it when closer.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);

// Turns a towards b along the great circle while the length goes linearly from |a| to |b|;
// t is clamped to 0..1. A zero vector has no direction, so then it is a straight lerp.
// Opposite vectors turn about up when they can (so forward passes through right), else
// about right.
Vec3 slerp(Vec3 a, Vec3 b, float t);

// ---- rotations -----------------------------------------------------------------------

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

inline Vec3 rotate(Quat rotation, Vec3 v) { return rotation * v; }
inline Quat inverse(Quat rotation) { return glm::inverse(rotation); }

// A zero axis gives no rotation.
Quat angleAxis(float degrees, Vec3 axis);

// Shortest turn taking the direction of from to the direction of to; zero input gives no
// rotation. Opposite directions turn half a circle about up when they are horizontal
// (forward to back keeps up), else about the part of up, or of right, across them.
Quat fromToRotation(Vec3 from, Vec3 to);

// Rotation whose +z points along forward and whose +y is as close to up as possible.
// A zero forward gives no rotation; a forward along up turns +z onto it by the shortest arc.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);

// Component-wise interpolation, then normalised; cheaper than slerp and not at an even
// angular rate. The sign of b is chosen so that it goes the shorter way, t clamped to 0..1.
Quat lerp(Quat a, Quat b, float t);

Quat fromEulerDegrees(Vec3 degrees);
inline Quat fromEuler(float x, float y, float z) { return fromEulerDegrees(Vec3(x, y, z)); }

// Angles in [0, 360) that fromEulerDegrees turns back into the same rotation; x comes out
// in [0, 90] or [270, 360). With x at +-90 (y and z turn about the same line) z is 0.
Vec3 toEulerDegrees(Quat rotation);

// Turns a transform about the line through point along axis (world space): the position
// swings round the line and the world rotation turns by the same amount.
void rotateAround(Vec3& position, Quat& rotation, Vec3 point, Vec3 axis, float degrees);

// Translation * rotation * scale: the local-to-parent matrix of a transform.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

// ---- colours -------------------------------------------------------------------------

inline Color rgba(float r, float g, float b, float a = 1.0f) { return Color(r, g, b, a); }

// Hue wraps around 0..1 (0 and 1 are red); saturation is clamped to 0..1; value is not
// capped above, so bright colours stay possible.
Color hsvToRgb(float hue, float saturation, float value, float alpha = 1.0f);

}  // namespace fb
