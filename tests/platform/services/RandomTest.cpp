/*
 * Pins down the random generator at three levels: its raw stream, the exact values some mappings
 * give for a fixed seed, and the ranges and spread of each mapping. Every generator here gets a
 * fixed seed, so even the statistical checks give the same result on each run. Draws advance
 * shared state inside a generator, so the order of calls matters as much as the seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "platform/services/Random.h"

// The published PCG32 reference stream (pcg32-demo, seed 42, stream 54): matching it means
// our generator is the real algorithm, not something that only resembles it.
TEST(RandomTest, MatchesThePcg32ReferenceStream) {
  fb::Random random;
  random.seed(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t value : expected) EXPECT_EQ(random.nextUInt(), value);
}

TEST(RandomTest, SameSeedSameDrawsOfEveryKind) {
  fb::Random a(1234);
  fb::Random b(999);
  // Seeding again must wipe out the state left by 999, so that b matches a generator constructed
  // with 1234.
  b.seed(1234);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
    EXPECT_EQ(a.range(-5.0f, 5.0f), b.range(-5.0f, 5.0f));
    EXPECT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
    EXPECT_EQ(a.colorHSV(0, 1, 0, 1, 0, 1), b.colorHSV(0, 1, 0, 1, 0, 1));
    EXPECT_EQ(a.newGuid(), b.newGuid());
  }
  fb::Random c(1235);
  int same = 0;
  // Each comparison has 1000 possible values, so unrelated streams agree about once in a thousand
  // draws, or 0.05 times in these 50; fewer than five leaves ample room.
  for (int i = 0; i < 50; ++i) same += a.range(0, 1000) == c.range(0, 1000);
  EXPECT_LT(same, 5);
}

// Fixed draws for a fixed seed, so that a change to any mapping (which would change every
// recorded trace) is noticed.
TEST(RandomTest, MappingsStayFixedForASeed) {
  fb::Random random(7);
  // These draws come from one stream in this order, so adding, removing or moving a call changes
  // every value after it.
  EXPECT_EQ(random.range(0, 100), 93);
  EXPECT_FLOAT_EQ(random.value(), 0.26889321f);
  EXPECT_FLOAT_EQ(random.range(10.0f, 20.0f), 16.758507f);
  EXPECT_EQ(random.newGuid(), "56030b66-d176-4d20-9499-4edb6df14cb9");
}

TEST(RandomTest, IntegerRangeRules) {
  struct Case {
    int lo;
    int hi;
    int expectMin;  // smallest value the rule allows
    int expectMax;  // largest value the rule allows
  };
  // The upper end is excluded, except that equal ends return that value. Reversed ends are swapped
  // first: range(10, 7) draws from 7, 8 and 9, and range(1, 0) can only give 0.
  const Case cases[] = {
      {0, 2, 0, 1},
      {8, 10, 8, 9},
      {-3, 3, -3, 2},
      {5, 5, 5, 5},
      {0, 1, 0, 0},
      {10, 7, 7, 9},  // reversed ends: [hi, lo)
      {1, 0, 0, 0},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  fb::Random random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range(" << c.lo << ", " << c.hi << ")");
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int v = random.range(c.lo, c.hi);
      ASSERT_GE(v, c.expectMin);
      ASSERT_LE(v, c.expectMax);
      seen.insert(v);
    }
    // The width is computed in 64 bits because the widest case has 4294967295 values, which
    // overflows an int. Only narrow ranges are checked for full coverage: the largest has six
    // values, and 400 draws are plenty to meet them all.
    const long long width = static_cast<long long>(c.expectMax) - c.expectMin + 1;
    if (width <= 10) {
      EXPECT_EQ(static_cast<long long>(seen.size()), width) << "every value is reachable";
    }
  }
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndNothingBeyond) {
  struct Case {
    float lo;
    float hi;
  };
  const Case cases[] = {{0.8f, 1.0f}, {0.0f, 360.0f}, {0.1f, 0.3f}, {5.0f, -5.0f}, {2.5f, 2.5f}, {-1e30f, 1e30f}};
  fb::Random random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range(" << c.lo << ", " << c.hi << ")");
    const float low = std::min(c.lo, c.hi);
    const float high = std::max(c.lo, c.hi);
    // Both trackers start at the opposite end so that the first draw replaces them.
    float smallest = high;
    float largest = low;
    for (int i = 0; i < 2000; ++i) {
      const float v = random.range(c.lo, c.hi);
      ASSERT_GE(v, low);
      ASSERT_LE(v, high);
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
    // The draws must come within one percent of each end; 2000 even draws would miss such a strip
    // about twice in a billion. With equal ends the allowance is zero, so the value must match
    // exactly.
    EXPECT_LE(smallest - low, (high - low) * 0.01f);
    EXPECT_LE(high - largest, (high - low) * 0.01f);
  }
}

TEST(RandomTest, UnitValueReachesItsEnds) {
  // 2^24 steps from 0 to 1: with this many draws both ends turn up.
  fb::Random random(5);
  bool zero = false;
  bool one = false;
  // The cap is four times the number of steps, and the loop stops as soon as both ends have been
  // seen.
  for (int i = 0; i < (1 << 26) && !(zero && one); ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    zero = zero || v == 0.0f;
    one = one || v == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
  fb::Random random(21);
  int inner = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const glm::vec3 p = random.insideUnitSphere();
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    ASSERT_LE(length, 1.0f);
    inner += length <= 0.5f;
  }
  // Uniform over the volume: an eighth of the points lie within half the radius.
  EXPECT_NEAR(static_cast<double>(inner) / draws, 0.125, 0.01);
}

TEST(RandomTest, ColorHsvTurnsFixedRangesIntoFixedColours) {
  struct Case {
    float h, s, v;
    glm::vec4 rgba;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 1.0f, {1, 0, 0, 1}},
      {1.0f, 1.0f, 1.0f, {1, 0, 0, 1}},  // hue wraps
      {1.0f / 3.0f, 1.0f, 1.0f, {0, 1, 0, 1}},
      {2.0f / 3.0f, 1.0f, 0.5f, {0, 0, 0.5f, 1}},
      {0.5f, 0.0f, 0.25f, {0.25f, 0.25f, 0.25f, 1}},
      {1.0f / 6.0f, 0.5f, 1.0f, {1, 1, 0.5f, 1}},
      {0.0f, 2.0f, -1.0f, {0, 0, 0, 1}},  // saturation and value clamp
  };
  fb::Random random(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hsv " << c.h << " " << c.s << " " << c.v);
    // Giving each range equal ends removes the randomness, leaving the plain conversion. For hue
    // 1/6, saturation 0.5 and value 1, the top channels equal the value, 1, and the lowest is 1 *
    // (1 - 0.5) = 0.5.
    const glm::vec4 colour = random.colorHSV(c.h, c.h, c.s, c.s, c.v, c.v);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(colour[k], c.rgba[k], 1e-5f) << k;
  }
  for (int i = 0; i < 200; ++i) {
    const glm::vec4 colour = random.colorHSV(0.0f, 1.0f, 0.2f, 0.8f, 0.5f, 1.0f);
    const float high = std::max({colour.r, colour.g, colour.b});
    const float low = std::min({colour.r, colour.g, colour.b});
    // The largest channel equals the drawn value, so it must stay within the requested 0.5 to 1.
    EXPECT_GE(high, 0.5f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GE(low, 0.0f);
    EXPECT_EQ(colour.a, 1.0f);
  }
}

namespace {

// xxxxxxxx-xxxx-4xxx-Yxxx-xxxxxxxxxxxx with lower-case hex digits and Y one of 8, 9, a, b.
bool isVersionFourGuid(const std::string& text) {
  // The length is settled first, so the fixed positions read below always exist.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  // Position 14 opens the third group and holds the version; position 19 opens the fourth, where
  // 8, 9, a and b are the digits whose top two bits are 10.
  return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

}  // namespace

TEST(RandomTest, GuidsAreVersionFourLowerCaseAndDistinct) {
  // Tests the checker itself first: each text breaks one rule, namely an upper-case digit, version
  // 5, and c in the fourth group.
  EXPECT_FALSE(isVersionFourGuid("56030B66-d176-4d20-9499-4edb6df14cb9"));
  EXPECT_FALSE(isVersionFourGuid("56030b66-d176-5d20-9499-4edb6df14cb9"));
  EXPECT_FALSE(isVersionFourGuid("56030b66-d176-4d20-c499-4edb6df14cb9"));
  fb::Random random(77);
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    const std::string guid = random.newGuid();
    ASSERT_TRUE(isVersionFourGuid(guid)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 500u);
}
