#include <gtest/gtest.h>

#include "platform/render/RenderScale.h"

namespace fb {
namespace {

// Feeds frames of one interval; the number of scale changes they caused.
int feed(RenderScale& scale, int frames, double seconds) {
  int changes = 0;
  for (int i = 0; i < frames; ++i) changes += scale.addFrame(seconds) ? 1 : 0;
  return changes;
}

constexpr int kMeasured = RenderScale::kSettleFrames + RenderScale::kWindowFrames;

TEST(RenderScale, StaysAtThePixelRatioWhileFramesComeInTime) {
  RenderScale scale(2.0f);
  EXPECT_EQ(feed(scale, 20 * kMeasured, 1.0 / 60.0), 0);
  EXPECT_FLOAT_EQ(scale.scale(), 2.0f);
}

TEST(RenderScale, StepsDownUnderFiftyFramesASecondUntilItsFloor) {
  RenderScale scale(2.0f, 1.0f);
  EXPECT_EQ(feed(scale, kMeasured - 1, 1.0 / 40.0), 0) << "a window is measured whole";
  EXPECT_TRUE(scale.addFrame(1.0 / 40.0));
  EXPECT_FLOAT_EQ(scale.scale(), 2.0f * RenderScale::kStep);
  feed(scale, 50 * kMeasured, 1.0 / 20.0);
  EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "never below the floor";
  EXPECT_EQ(feed(scale, 5 * kMeasured, 1.0 / 20.0), 0);
}

TEST(RenderScale, LoadsAndPausesAreNotThePace) {
  RenderScale scale(2.0f);
  // A slow frame now and then among quick ones: a scene load, a tab shown again.
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(feed(scale, 30, 1.0 / 60.0), 0);
    EXPECT_FALSE(scale.addFrame(2.0));
  }
  EXPECT_FLOAT_EQ(scale.scale(), 2.0f);
}

}  // namespace
}  // namespace fb
