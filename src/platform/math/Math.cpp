#include "platform/math/Math.h"

namespace fb {

namespace {

// Below this a vector is treated as having no direction (lengths are in world units).
constexpr float kTinyLength = 1e-5f;

const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kRight(1.0f, 0.0f, 0.0f);
const Vec3 kForward(0.0f, 0.0f, 1.0f);

// A unit vector at right angles to the unit vector v, in the ground plane when it can be:
// the way a horizontal direction swings when it must turn round.
Vec3 perpendicularTo(Vec3 v) {
  Vec3 p = glm::cross(kUp, v);
  if (sqrMagnitude(p) < 1e-6f) {
    p = glm::cross(kRight, v);
  }
  return glm::normalize(p);
}

// Axis for a half turn of the unit vector v: the part of up across v, so that a horizontal
// direction turns round in the ground plane; right for a vertical v.
Vec3 halfTurnAxis(Vec3 v) {
  Vec3 axis = kUp - v * glm::dot(kUp, v);
  if (sqrMagnitude(axis) < 1e-6f) {
    axis = kRight - v * glm::dot(kRight, v);
  }
  return glm::normalize(axis);
}

// Wraps degrees into [0, 360); done in double so that a tiny negative angle cannot round
// up to 360 in float.
float wrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) {
    wrapped += 360.0;
  }
  float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

float repeat(float t, float length) {
  if (!(length > 0.0f)) {
    return 0.0f;
  }
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
  float delta = repeat(target - current, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  }
  return delta;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) {
    return target;
  }
  return current + sign(target - current) * maxDelta;
}

Vec3 normalized(Vec3 v) {
  float length = magnitude(v);
  if (length <= kTinyLength) {
    return Vec3(0.0f);
  }
  return v / length;
}

Vec3 clampMagnitude(Vec3 v, float maxLength) {
  if (maxLength <= 0.0f) {
    return Vec3(0.0f);
  }
  float squared = sqrMagnitude(v);
  if (squared <= maxLength * maxLength) {
    return v;
  }
  return v * (maxLength / std::sqrt(squared));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 toTarget = target - current;
  float squared = sqrMagnitude(toTarget);
  if (squared == 0.0f || (maxDelta >= 0.0f && squared <= maxDelta * maxDelta)) {
    return target;
  }
  return current + toTarget * (maxDelta / std::sqrt(squared));
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  float lengthA = magnitude(a);
  float lengthB = magnitude(b);
  if (lengthA <= kTinyLength || lengthB <= kTinyLength) {
    return lerpUnclamped(a, b, t);
  }
  Vec3 from = a / lengthA;
  Vec3 to = b / lengthB;
  float cosAngle = clamp(glm::dot(from, to), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  // The unit vector in the plane of the turn, a quarter turn ahead of from.
  Vec3 ahead = to - from * cosAngle;
  float aheadLength = magnitude(ahead);
  Vec3 direction = from;
  if (aheadLength > 1e-6f) {
    ahead /= aheadLength;
    direction = from * std::cos(angle * t) + ahead * std::sin(angle * t);
  } else if (cosAngle < 0.0f) {
    ahead = perpendicularTo(from);
    direction = from * std::cos(angle * t) + ahead * std::sin(angle * t);
  }
  return direction * lerpUnclamped(lengthA, lengthB, t);
}

Quat angleAxis(float degrees, Vec3 axis) {
  float length = magnitude(axis);
  if (length <= kTinyLength) {
    return identityRotation();
  }
  return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = normalized(from);
  Vec3 b = normalized(to);
  if (sqrMagnitude(a) == 0.0f || sqrMagnitude(b) == 0.0f) {
    return identityRotation();
  }
  float cosAngle = glm::dot(a, b);
  if (cosAngle < -0.999999f) {
    return glm::angleAxis(kPi, halfTurnAxis(a));
  }
  // Half-way quaternion: (1 + cos, a x b) normalised is the turn by the full angle.
  Vec3 axis = glm::cross(a, b);
  return glm::normalize(Quat(1.0f + cosAngle, axis.x, axis.y, axis.z));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  float forwardLength = magnitude(forward);
  if (forwardLength <= kTinyLength) {
    return identityRotation();
  }
  Vec3 z = forward / forwardLength;
  Vec3 x = glm::cross(up, z);
  float xLength = magnitude(x);
  if (xLength <= 1e-6f * std::fmax(magnitude(up), 1.0f)) {
    return fromToRotation(kForward, z);
  }
  x /= xLength;
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (glm::dot(a, b) < 0.0f) {
    b = -b;
  }
  Quat mixed(lerpUnclamped(a.w, b.w, t), lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t),
             lerpUnclamped(a.z, b.z, t));
  float length = std::sqrt(glm::dot(mixed, mixed));
  if (length <= kTinyLength) {
    return identityRotation();
  }
  return mixed / length;
}

Quat fromEulerDegrees(Vec3 degrees) {
  Quat roll = glm::angleAxis(degrees.z * kDegToRad, kForward);
  Quat pitch = glm::angleAxis(degrees.x * kDegToRad, kRight);
  Quat yaw = glm::angleAxis(degrees.y * kDegToRad, kUp);
  return yaw * pitch * roll;
}

Vec3 toEulerDegrees(Quat rotation) {
  double w = rotation.w;
  double x = rotation.x;
  double y = rotation.y;
  double z = rotation.z;
  double length = std::sqrt(w * w + x * x + y * y + z * z);
  if (length <= 1e-12) {
    return Vec3(0.0f);
  }
  w /= length;
  x /= length;
  y /= length;
  z /= length;
  // Matrix entries m[row][column] of yaw * pitch * roll. Its third column is
  // (sin y cos x, -sin x, cos y cos x) and its second row (sin z cos x, cos z cos x, -sin x).
  double m02 = 2.0 * (x * z + w * y);
  double m10 = 2.0 * (x * y + w * z);
  double m11 = 1.0 - 2.0 * (x * x + z * z);
  double m12 = 2.0 * (y * z - w * x);
  double m20 = 2.0 * (x * z - w * y);
  double m22 = 1.0 - 2.0 * (x * x + y * y);
  double m00 = 1.0 - 2.0 * (y * y + z * z);
  double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  double pitch = std::atan2(-m12, cosPitch);
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch > 1e-5) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Pitched straight up or down: yaw and roll turn about the same line, so all of
    // it goes to yaw.
    yaw = std::atan2(-m20, m00);
  }
  const double toDegrees = 180.0 / 3.14159265358979323846;
  return Vec3(wrapDegrees(pitch * toDegrees), wrapDegrees(yaw * toDegrees), wrapDegrees(roll * toDegrees));
}

void rotateAround(Vec3& position, Quat& rotation, Vec3 point, Vec3 axis, float degrees) {
  Quat turn = angleAxis(degrees, axis);
  position = point + turn * (position - point);
  rotation = glm::normalize(turn * rotation);
}

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
  glm::mat3 turn = glm::mat3_cast(rotation);
  Mat4 m(1.0f);
  m[0] = glm::vec4(turn[0] * scale.x, 0.0f);
  m[1] = glm::vec4(turn[1] * scale.y, 0.0f);
  m[2] = glm::vec4(turn[2] * scale.z, 0.0f);
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

Color hsvToRgb(float hue, float saturation, float value, float alpha) {
  float s = clamp01(saturation);
  float v = std::fmax(value, 0.0f);
  float h = repeat(hue, 1.0f) * 6.0f;
  int sector = static_cast<int>(std::floor(h));
  float f = h - static_cast<float>(sector);
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float r = v * (1.0f - s * (1.0f - f));
  switch (sector % 6) {
    case 0:
      return Color(v, r, p, alpha);
    case 1:
      return Color(q, v, p, alpha);
    case 2:
      return Color(p, v, r, alpha);
    case 3:
      return Color(p, q, v, alpha);
    case 4:
      return Color(r, p, v, alpha);
    default:
      return Color(v, p, q, alpha);
  }
}

}  // namespace fb
