#include <gtest/gtest.h>

#include "platform/host/RenderScale.h"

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
  // A page that spends all its time on pixels, and too much even at the floor.
  RenderScale scale(2.0f, 1.0f);
  const auto frame = [&scale] { return 0.025 * scale.scale() * scale.scale(); };
  EXPECT_EQ(feed(scale, kMeasured - 1, frame()), 0) << "a window is measured whole";
  EXPECT_TRUE(scale.addFrame(frame()));
  EXPECT_FLOAT_EQ(scale.scale(), 2.0f * RenderScale::kStep);
  for (int i = 0; i < 50 * kMeasured; ++i) scale.addFrame(frame());
  EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "never below the floor";
  EXPECT_EQ(feed(scale, 5 * kMeasured, frame()), 0);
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

// A page whose frame time is a fixed part plus a part that grows with the pixels drawn; the
// scale it settles at after a minute of frames.
float settle(float pixelRatio, double fixedMs, double msPerScaleSquared) {
  RenderScale scale(pixelRatio);
  for (int i = 0; i < 60 * 60; ++i) {
    const double ms = fixedMs + msPerScaleSquared * scale.scale() * scale.scale();
    scale.addFrame(ms / 1000.0);
  }
  return scale.scale();
}

TEST(RenderScale, StepsDownOnlyWhileThePixelsAreWhatIsSlow) {
  struct Case {
    const char* page;
    double fixedMs;
    double msPerScaleSquared;
    float expected;
  };
  const Case cases[] = {
      {"quick at the pixel ratio", 4.0, 3.0, 2.0f},
      {"slow filling pixels: down until quick enough", 4.0, 6.0, 2.0f * RenderScale::kStep},
      {"very slow filling pixels: down to the floor", 4.0, 30.0, 1.0f},
      {"slow elsewhere: the step that brought nothing is taken back", 24.0, 0.2, 2.0f},
      {"a little of both: kept while a step pays", 16.0, 1.5, 2.0f * RenderScale::kStep},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(settle(2.0f, c.fixedMs, c.msPerScaleSquared), c.expected) << c.page;
}

}  // namespace
}  // namespace fb
