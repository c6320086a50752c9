// Where a dropped piece lands: along the track to its step, across it to a lane or a step,
// never past the sides or the ends of the track.

#include <gtest/gtest.h>

#include "tools/editor/TrackSnap.h"

namespace {

TEST(TrackSnap, APieceLandsOnTheStepAndLaneNearestWithinTheTrack) {
  TrackSnap lanes;  // the defaults: lanes at -2, 0 and 2, a step of 0.5 along
  lanes.start = 0;
  lanes.end = 100;
  TrackSnap steps = lanes;
  steps.lanes.clear();
  struct Case {
    const TrackSnap* snap;
    fb::Vec3 at, lands;
  };
  const Case cases[] = {
      {&lanes, {0.2f, 0.9f, 12.2f}, {0, 0.9f, 12}},  // height kept
      {&lanes, {-0.9f, 0, 12.26f}, {0, 0, 12.5f}},   // nearer the middle lane
      {&lanes, {-1.1f, 0, 12.74f}, {-2, 0, 12.5f}},  // nearer the left one
      {&lanes, {1.4f, 0, 50}, {2, 0, 50}},
      {&lanes, {9, 0, 50}, {2, 0, 50}},    // far off the side: the outer lane
      {&lanes, {0, 0, -4}, {0, 0, 0}},     // before the track's start
      {&lanes, {0, 0, 140}, {0, 0, 100}},  // past its end
      {&steps, {1.3f, 0, 20}, {1.5f, 0, 20}},
      {&steps, {-0.2f, 0, 20}, {0, 0, 20}},
      {&steps, {2.9f, 0, 20}, {2.5f, 0, 20}},  // the last step within the width
      {&steps, {-7, 0, 20}, {-2.5f, 0, 20}},
  };
  for (const Case& c : cases) {
    const fb::Vec3 got = c.snap->snap(c.at);
    EXPECT_FLOAT_EQ(got.x, c.lands.x) << c.at.x << " " << c.at.z;
    EXPECT_FLOAT_EQ(got.y, c.lands.y);
    EXPECT_FLOAT_EQ(got.z, c.lands.z) << c.at.x << " " << c.at.z;
    EXPECT_FALSE(std::signbit(got.x) && got.x == 0.0f) << "a -0 would be saved as such";
  }
}

TEST(TrackSnap, ALaneOutsideTheTrackIsNeverLandedOn) {
  TrackSnap snap;
  snap.lanes = {-3.5f, 0, 3.5f};
  snap.halfWidth = 2.5f;
  EXPECT_FLOAT_EQ(snap.snap({4, 0, 10}).x, 2.5f);
  EXPECT_FLOAT_EQ(snap.snap({-4, 0, 10}).x, -2.5f);
}

}  // namespace
