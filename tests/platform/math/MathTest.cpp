/*
 * Pins the conventions of the math layer: x is right, y is up, z is forward, rotation angles are
 * in degrees, and Euler turns are applied z, then x, then y. The table-driven tests compute their
 * results while the table is built and then walk it, so a failed row is named and the rows after
 * it are still checked. Comparisons go through near and sameRotation, which allow for float error.
 * Many rows sit on edges where a formula changes its course: zero vectors, opposite directions,
 * wrapped angles and factors outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Math.h"

namespace fb {
namespace {

constexpr float kTol = 1e-4f;

// With x to the right, y up and z forward the axes are left-handed, and the rotation cases below
// depend on that: a positive turn about up takes forward to right.
const Vec3 kRight(1, 0, 0);
const Vec3 kUp(0, 1, 0);
const Vec3 kForward(0, 0, 1);

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tol = kTol) {
  // Measures the straight distance between the two points, so errors on several axes add up
  // instead of being judged one by one.
  if (distance(actual, expected) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult near(Color actual, Color expected, float tol = kTol) {
  if (glm::length(actual - expected) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                       << actual.a << ")";
}

// q and -q are the same rotation.
::testing::AssertionResult sameRotation(Quat actual, Quat expected, float tol = kTol) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // and its absolute value makes q and -q agree. It is flat near 1, so a tolerance of 1e-4 lets
  // through about 1.6 degrees.
  float d = std::fabs(glm::dot(actual, expected));
  // The length is checked as well, because a quaternion that is not of unit length could still
  // bring the dot product to 1.
  if (std::fabs(d - 1.0f) <= tol && std::fabs(glm::length(actual) - 1.0f) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (w " << actual.w << ", " << actual.x << ", " << actual.y << ", "
                                       << actual.z << "), expected (w " << expected.w << ", " << expected.x << ", "
                                       << expected.y << ", " << expected.z << ")";
}

TEST(Math, ScalarHelpers) {
  struct Case {
    const char* what;
    float got;
    float expected;
  };
  // Rows worth tracing: clamp tests the lower bound first, so clamp(-5, 2, 1) gives 2. repeat
  // covers 0 up to but not including the length, so -1 becomes 359 and 360 becomes 0, and a length
  // of 0 gives 0 instead of a division by zero. deltaAngle wraps the difference to the short way
  // round: 10 - 350 is -340, which becomes 20, and an exact half turn comes out as +180.
  // moveTowards stops at the target, since 9 + 3 would pass 10.
  const std::vector<Case> cases = {
      {"clamp inside", clamp(0.5f, 0.0f, 1.0f), 0.5f},
      {"clamp below", clamp(-2.0f, -1.0f, 1.0f), -1.0f},
      {"clamp above", clamp(3.0f, -1.0f, 1.0f), 1.0f},
      {"clamp with min > max keeps min for low values", clamp(-5.0f, 2.0f, 1.0f), 2.0f},
      {"clamp01 below", clamp01(-0.1f), 0.0f},
      {"clamp01 above", clamp01(7.0f), 1.0f},
      {"sign of zero", sign(0.0f), 1.0f},
      {"sign of negative zero", sign(-0.0f), 1.0f},
      {"sign negative", sign(-3.0f), -1.0f},
      {"atan2 up", atan2(1.0f, 0.0f), kPi / 2.0f},
      {"atan2 left", atan2(0.0f, -1.0f), kPi},
      {"atan2 down", atan2(-1.0f, 0.0f), -kPi / 2.0f},
      {"atan2 of origin", atan2(0.0f, 0.0f), 0.0f},
      {"kDegToRad", 180.0f * kDegToRad, kPi},
      {"kRadToDeg", kRadToDeg, 57.29578f},
      {"repeat inside", repeat(10.0f, 360.0f), 10.0f},
      {"repeat above", repeat(370.0f, 360.0f), 10.0f},
      {"repeat negative", repeat(-1.0f, 360.0f), 359.0f},
      {"repeat at length", repeat(360.0f, 360.0f), 0.0f},
      {"repeat zero length", repeat(5.0f, 0.0f), 0.0f},
      {"deltaAngle across zero", deltaAngle(350.0f, 10.0f), 20.0f},
      {"deltaAngle back across zero", deltaAngle(10.0f, 350.0f), -20.0f},
      {"deltaAngle half turn", deltaAngle(0.0f, 180.0f), 180.0f},
      {"deltaAngle many turns", deltaAngle(0.0f, 725.0f), 5.0f},
      {"moveTowards step up", moveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"moveTowards step down", moveTowards(0.0f, -10.0f, 3.0f), -3.0f},
      {"moveTowards lands", moveTowards(9.0f, 10.0f, 3.0f), 10.0f},
      {"moveTowards negative moves away", moveTowards(0.0f, 10.0f, -1.0f), -1.0f},
      {"lerp middle", lerp(2.0f, 4.0f, 0.5f), 3.0f},
      {"lerp clamps low", lerp(2.0f, 4.0f, -1.0f), 2.0f},
      {"lerp clamps high", lerp(2.0f, 4.0f, 3.0f), 4.0f},
      {"lerpUnclamped extrapolates", lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got, c.expected, kTol) << c.what;
  }
}

TEST(Math, VectorHelpers) {
  struct Case {
    const char* what;
    Vec3 got;
    Vec3 expected;
  };
  // slerp on vectors turns the direction and blends the length separately: from length 1 to length
  // 2 at 0.5 gives 1.5 at 45 degrees. Opposite vectors leave the axis of the turn open, so the
  // rows fix it: level directions turn about up, vertical ones about right. A zero vector has no
  // direction to turn, and there slerp falls back to lerp. normalized returns zero for very short
  // input rather than blowing up rounding noise into a direction.
  const std::vector<Case> cases = {
      {"normalized", normalized(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)},
      {"normalized zero stays zero", normalized(Vec3(0)), Vec3(0)},
      {"normalized tiny stays zero", normalized(Vec3(1e-7f, 0, 0)), Vec3(0)},
      {"clampMagnitude shortens", clampMagnitude(Vec3(0, 6, 8), 5.0f), Vec3(0, 3, 4)},
      {"clampMagnitude keeps short", clampMagnitude(Vec3(1, 2, 2), 5.0f), Vec3(1, 2, 2)},
      {"clampMagnitude negative limit is zero", clampMagnitude(Vec3(1, 2, 2), -3.0f), Vec3(0)},
      {"moveTowards steps", moveTowards(Vec3(0), Vec3(0, 0, 10), 2.0f), Vec3(0, 0, 2)},
      {"moveTowards lands", moveTowards(Vec3(0), Vec3(3, 0, 4), 5.0f), Vec3(3, 0, 4)},
      {"moveTowards at target", moveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1)},
      {"moveTowards negative moves away", moveTowards(Vec3(0), Vec3(0, 0, 10), -1.0f), Vec3(0, 0, -1)},
      {"lerp middle", lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3)},
      {"lerp clamps", lerp(Vec3(0), Vec3(2, 4, 6), 1.5f), Vec3(2, 4, 6)},
      {"lerpUnclamped extrapolates", lerpUnclamped(Vec3(0), Vec3(1, 0, 0), -1.0f), Vec3(-1, 0, 0)},
      {"slerp turns and scales", slerp(kRight, Vec3(0, 0, 2), 0.5f),
       Vec3(1.5f * std::sqrt(0.5f), 0, 1.5f * std::sqrt(0.5f))},
      {"slerp start", slerp(kRight, Vec3(0, 0, 2), 0.0f), kRight},
      {"slerp clamps", slerp(kRight, Vec3(0, 0, 2), 4.0f), Vec3(0, 0, 2)},
      {"slerp same direction", slerp(kRight, Vec3(3, 0, 0), 0.5f), Vec3(2, 0, 0)},
      {"slerp opposite turns through right", slerp(kForward, -kForward, 0.5f), kRight},
      {"slerp opposite vertical turns about right", slerp(kUp, -kUp, 0.5f), kForward},
      {"slerp from zero is a lerp", slerp(Vec3(0), Vec3(0, 4, 0), 0.25f), Vec3(0, 1, 0)},
      {"cross right up", cross(kRight, kUp), kForward},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(near(c.got, c.expected)) << c.what;
  }
  EXPECT_FLOAT_EQ(distance(Vec3(1, 1, 1), Vec3(4, 5, 1)), 5.0f);
  EXPECT_FLOAT_EQ(magnitude(Vec3(2, 3, 6)), 7.0f);
  // The length moves from 1 to 3, so at 0.3 it is 1 + 0.3 * 2 = 1.6, whatever the direction.
  EXPECT_FLOAT_EQ(glm::length(slerp(Vec3(1, 0, 0), Vec3(0, 3, 0), 0.3f)), 1.6f);

  // The Vec2 result is widened with z = 0 so that the Vec3 comparison can take it.
  EXPECT_TRUE(near(Vec3(lerp(Vec2(0, 0), Vec2(2, 4), 0.5f), 0), Vec3(1, 2, 0)));
  EXPECT_TRUE(near(lerp(rgba(1, 0, 0, 0), rgba(0, 0, 1, 1), 0.25f), rgba(0.75f, 0, 0.25f, 0.25f)));
  EXPECT_TRUE(near(lerp(rgba(1, 0, 0, 0), rgba(0, 0, 1, 1), -1.0f), rgba(1, 0, 0, 0)));
  // Alpha is opaque when it is left out; the comparison is exact because nothing is computed.
  EXPECT_EQ(rgba(0.1f, 0.2f, 0.3f).a, 1.0f);
}

// The handedness and the order of the Euler angles: checked against the expected turns of
// each axis, with cases that come out differently in any other order.
TEST(Math, RotationConventions) {
  struct Case {
    const char* what;
    Quat rotation;
    Vec3 input;
    Vec3 expected;
  };
  // The rows with two angles tell the orders apart. For fromEuler(90, 90, 0) the pitch leaves
  // right where it is and the yaw then takes it to back; with the yaw first, the pitch would carry
  // it on to up. For fromEuler(90, 0, 90) the roll takes up to left and the pitch leaves it there;
  // with the pitch first, up would end as forward.
  const std::vector<Case> cases = {
      {"turning right about up takes forward to right", angleAxis(90, kUp), kForward, kRight},
      {"turning about up takes right to back", angleAxis(90, kUp), kRight, -kForward},
      {"pitch about right takes forward down", angleAxis(90, kRight), kForward, -kUp},
      {"roll about forward takes up left", angleAxis(90, kForward), kUp, -kRight},
      {"axis need not be unit", angleAxis(90, Vec3(0, 5, 0)), kForward, kRight},
      {"zero axis is no turn", angleAxis(90, Vec3(0)), kForward, kForward},
      {"euler yaw 30", fromEuler(0, 30, 0), kForward, Vec3(0.5f, 0, std::sqrt(0.75f))},
      {"euler x is applied before y", fromEuler(90, 90, 0), kRight, -kForward},
      {"euler z is applied before x", fromEuler(90, 0, 90), kUp, -kRight},
      {"euler z is applied before y", fromEuler(0, 90, 90), kUp, kForward},
      {"euler all three", fromEuler(90, 90, 90), kUp, kForward},
      {"inverse undoes", inverse(angleAxis(90, kUp)), kRight, kForward},
      {"look along right", lookRotation(kRight), kForward, kRight},
      {"look along right keeps up", lookRotation(kRight), kUp, kUp},
      {"look back", lookRotation(-kForward), kRight, -kRight},
      {"look diagonal down", lookRotation(Vec3(0, -1, 1)), kForward, Vec3(0, -std::sqrt(0.5f), std::sqrt(0.5f))},
      {"look keeps up as close as it can", lookRotation(kForward, Vec3(1, 1, 0)), kUp,
       Vec3(std::sqrt(0.5f), std::sqrt(0.5f), 0)},
      {"look along up still faces it", lookRotation(kUp), kForward, kUp},
      {"look along down still faces it", lookRotation(-kUp), kForward, -kUp},
      {"look at zero is no turn", lookRotation(Vec3(0)), kRight, kRight},
      {"fromTo", fromToRotation(kRight, Vec3(0, 2, 0)), kRight, kUp},
      {"fromTo opposite", fromToRotation(kForward, -kForward), kForward, -kForward},
      {"fromTo opposite horizontal keeps up", fromToRotation(kForward, -kForward), kUp, kUp},
      {"fromTo opposite vertical", fromToRotation(kUp, -kUp), kUp, -kUp},
  };
  for (const Case& c : cases) {
    // Compares where a vector lands rather than the quaternion, so a row does not depend on which
    // sign the quaternion came out with.
    EXPECT_TRUE(near(rotate(c.rotation, c.input), c.expected)) << c.what;
  }
  EXPECT_TRUE(sameRotation(fromEuler(0, 0, 0), identityRotation()));
  EXPECT_TRUE(sameRotation(fromEulerDegrees(Vec3(0, 90, 0)), angleAxis(90, kUp)));
  // Code may declare a rotation or a vector without a value and count on identity and zero. GLM
  // sets these in its default constructors only when it is configured to, so a changed build
  // setting shows up here.
  EXPECT_TRUE(sameRotation(Quat(), identityRotation())) << "default rotation is none";
  EXPECT_TRUE(near(Vec3(), Vec3(0))) << "default vector is zero";
}

TEST(Math, EulerAnglesComeBackInZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  // One rotation has several sets of angles, and the rows fix which one comes back. A pitch past
  // 90 is folded: 120 returns as 60 with yaw and roll both at 180. Straight up or down, yaw and
  // roll turn about the same line, and there the whole turn goes to yaw. The tiny negative roll
  // must return as 0, because wrapping it by adding 360 could round to 360 itself.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}},    {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},    {{0, 0, -45}, {0, 0, 315}},      {{400, 0, 0}, {40, 0, 0}},
      {{120, 0, 0}, {60, 180, 180}}, {{0, 180, 0}, {0, 180, 0}},      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 30, 0}, {270, 30, 0}},  {{0, 0, -0.000001f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 out = toEulerDegrees(fromEulerDegrees(c.in));
    // The results are in degrees, up to 360, and get twenty times the usual tolerance.
    EXPECT_TRUE(near(out, c.out, 2e-3f)) << "from (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
  }
}

TEST(Math, EulerRoundTripKeepsTheRotation) {
  // Fourteen values on three axes make 2744 combinations. They include exact quarter turns, where
  // the pitch reaches its poles, and 89.9, which lies just beside one.
  const float angles[] = {-270, -135, -90, -45, -10, 0, 5, 45, 89.9f, 90, 135, 180, 270, 359};
  for (float x : angles) {
    for (float y : angles) {
      for (float z : angles) {
        Quat q = fromEuler(x, y, z);
        Vec3 e = toEulerDegrees(q);
        for (int i = 0; i < 3; ++i) {
          // The range is half open: 0 may come back, 360 may not.
          ASSERT_GE(e[i], 0.0f);
          ASSERT_LT(e[i], 360.0f);
        }
        // The angles may differ from the ones put in, so the rotations are compared instead. The
        // tighter 1e-5 admits only about half a degree. ASSERT ends the test at the first bad
        // combination, which keeps a broken conversion from printing thousands of failures.
        ASSERT_TRUE(sameRotation(fromEulerDegrees(e), q, 1e-5f))
            << "(" << x << ", " << y << ", " << z << ") came back as (" << e.x << ", " << e.y << ", " << e.z << ")";
      }
    }
  }
}

TEST(Math, RotationInterpolation) {
  Quat quarter = angleAxis(90, kUp);
  struct Case {
    const char* what;
    Quat got;
    Quat expected;
  };
  // The negated quarter is the same rotation as the quarter, but blending towards it without first
  // flipping its sign would go the long way and end at -135 degrees instead of 45. From 170 to
  // -170 the short way is 20 degrees through 180, not back through 0. For lerp, a roll of 210
  // equals -150, and half way to none is -75.
  const std::vector<Case> cases = {
      {"slerp half way", slerp(identityRotation(), quarter, 0.5f), angleAxis(45, kUp)},
      {"slerp takes the short way", slerp(identityRotation(), -quarter, 0.5f), angleAxis(45, kUp)},
      {"slerp short way across 180", slerp(angleAxis(170, kUp), angleAxis(-170, kUp), 0.5f), angleAxis(180, kUp)},
      {"slerp clamps low", slerp(identityRotation(), quarter, -1.0f), identityRotation()},
      {"slerp clamps high", slerp(identityRotation(), quarter, 2.0f), quarter},
      {"slerp of equal", slerp(quarter, quarter, 0.3f), quarter},
      {"lerp ends", lerp(identityRotation(), quarter, 1.0f), quarter},
      {"lerp half way of a symmetric pair", lerp(identityRotation(), quarter, 0.5f), angleAxis(45, kUp)},
      {"lerp takes the short way", lerp(fromEuler(0, 0, 210), identityRotation(), 0.5f), angleAxis(-75, kForward)},
      {"lerp clamps", lerp(identityRotation(), quarter, 5.0f), quarter},
  };
  for (const Case& c : cases) {
    // sameRotation asks for unit length too, so lerp has to normalize: the plain average of no
    // turn and a quarter turn is only about 0.92 long.
    EXPECT_TRUE(sameRotation(c.got, c.expected)) << c.what;
  }
}

TEST(Math, RotateAroundSwingsPositionAndTurnsRotation) {
  struct Case {
    const char* what;
    Vec3 position;
    Quat rotation;
    Vec3 point;
    Vec3 axis;
    float degrees;
    Vec3 expectedPosition;
    Quat expectedRotation;
  };
  // The position swings about a line through the point. In the offset row (2, 0, 1) lies (1, 0, 0)
  // from the point; half a turn makes that (-1, 0, 0), and adding the point back gives (0, 0, 1).
  // The new turn is multiplied on the left of the old rotation, which is what makes it act in
  // world axes. The row that starts pitched by 90 degrees would differ with the factors swapped.
  const std::vector<Case> cases = {
      {"quarter turn about up", kRight, identityRotation(), Vec3(0), kUp, 90, -kForward, angleAxis(90, kUp)},
      {"half turn about an offset line", Vec3(2, 0, 1), identityRotation(), Vec3(1, 0, 1), kUp, 180, Vec3(0, 0, 1),
       angleAxis(180, kUp)},
      {"turn adds to an existing rotation", Vec3(0, 0, 5), angleAxis(30, kUp), Vec3(0, 0, 0), kUp, 60,
       Vec3(5 * std::sqrt(0.75f), 0, 2.5f), angleAxis(90, kUp)},
      {"turns in world axes, not local ones", kForward, angleAxis(90, kRight), Vec3(0), kUp, 90, kRight,
       angleAxis(90, kUp) * angleAxis(90, kRight)},
      {"about z with an unnormalised axis", Vec3(0, 5, 0), identityRotation(), Vec3(0), Vec3(0, 0, 3), 90,
       Vec3(-5, 0, 0), angleAxis(90, kForward)},
      {"a point on the line stays", Vec3(0, 3, 0), identityRotation(), Vec3(0), kUp, 45, Vec3(0, 3, 0),
       angleAxis(45, kUp)},
      {"zero axis does nothing", kRight, identityRotation(), Vec3(0), Vec3(0), 90, kRight, identityRotation()},
  };
  // The case is copied on purpose: rotateAround changes position and rotation in place, and the
  // table is const.
  for (Case c : cases) {
    rotateAround(c.position, c.rotation, c.point, c.axis, c.degrees);
    EXPECT_TRUE(near(c.position, c.expectedPosition)) << c.what;
    EXPECT_TRUE(sameRotation(c.rotation, c.expectedRotation)) << c.what;
  }
}

TEST(Math, TrsMatrix) {
  Mat4 m = trs(Vec3(1, 2, 3), angleAxis(90, kUp), Vec3(2, 2, 2));
  // The order is scale, rotate, move: (0, 0, 1) doubles to (0, 0, 2), the turn takes it to (2, 0,
  // 0), and the offset makes it (3, 2, 3).
  EXPECT_TRUE(near(Vec3(m * glm::vec4(0, 0, 1, 1)), Vec3(3, 2, 3)));
  EXPECT_TRUE(near(Vec3(m * glm::vec4(0, 0, 0, 1)), Vec3(1, 2, 3)));
  // With w = 0 the offset drops out while scale and rotation still apply.
  EXPECT_TRUE(near(Vec3(m * glm::vec4(0, 1, 0, 0)), Vec3(0, 2, 0))) << "directions skip the offset";
  // Different factors on each axis show up a scale that lands on the wrong one.
  Mat4 uneven = trs(Vec3(0), identityRotation(), Vec3(1, 2, 3));
  EXPECT_TRUE(near(Vec3(uneven * glm::vec4(1, 1, 1, 1)), Vec3(1, 2, 3)));
}

TEST(Math, HsvToRgb) {
  struct Case {
    float h, s, v;
    Color expected;
  };
  // Hue is counted in whole turns, a sixth for each step between the pure colours, and wraps both
  // ways: 1 is red again and -1/3 equals 2/3, blue. With no saturation the hue has no effect and
  // the result is grey at the given value. Half saturation on red lifts the other channels to 1 *
  // (1 - 0.5) = 0.5.
  const std::vector<Case> cases = {
      {0.0f, 1.0f, 1.0f, rgba(1, 0, 0)},          {1.0f / 6.0f, 1.0f, 1.0f, rgba(1, 1, 0)},
      {1.0f / 3.0f, 1.0f, 1.0f, rgba(0, 1, 0)},   {0.5f, 1.0f, 1.0f, rgba(0, 1, 1)},
      {2.0f / 3.0f, 1.0f, 1.0f, rgba(0, 0, 1)},   {5.0f / 6.0f, 1.0f, 1.0f, rgba(1, 0, 1)},
      {1.0f, 1.0f, 1.0f, rgba(1, 0, 0)},          {-1.0f / 3.0f, 1.0f, 1.0f, rgba(0, 0, 1)},
      {0.3f, 0.0f, 0.5f, rgba(0.5f, 0.5f, 0.5f)}, {0.0f, 0.5f, 1.0f, rgba(1, 0.5f, 0.5f)},
      {0.2f, 1.0f, 0.0f, rgba(0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(near(hsvToRgb(c.h, c.s, c.v), c.expected)) << c.h << " " << c.s << " " << c.v;
  }
  EXPECT_FLOAT_EQ(hsvToRgb(0, 1, 1, 0.25f).a, 0.25f);
}

}  // namespace
}  // namespace fb
