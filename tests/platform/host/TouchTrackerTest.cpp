/*
 * Drives a tracker with scripted touch and mouse events and checks the one pointer that comes out
 * of them. A case is a list of steps paired with the state expected after each step. The rules it
 * pins are that the first finger owns the pointer, that a mouse is ignored for a while after a
 * touch, and that the pressed and released edges last a single frame. Times are passed in by hand,
 * so nothing here waits on a real clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/host/TouchTracker.h"

namespace fb {
namespace {

// Only x is compared: the scripted events keep y at 5, so x alone tells which finger or mouse
// moved the pointer last.
struct Expect {
  bool down, pressed, released;
  float x;
};

using Step = std::function<void(TouchTracker&)>;

// Each step is what the page delivered between two frames; after it, the pointer the game
// would read, whose edges are then cleared.
TEST(TouchTracker, TouchesAndTheMouseMakeOnePointerAsAPlayerMeansIt) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expect> frames;
  } cases[] = {
      {"the first finger steers and its lift releases",
       {[](TouchTracker& t) {
          t.touchStart(7, {10, 5}, 0.0);
        },
        [](TouchTracker& t) {
          t.touchMove(7, {40, 5}, 0.1);
        },
        [](TouchTracker& t) {
          t.touchEnd(7, {60, 5}, 0.2);
        }},
       {{true, true, false, 10}, {true, false, false, 40}, {false, false, true, 60}}},
      {"a second finger neither moves nor releases the pointer",
       {[](TouchTracker& t) {
          t.touchStart(1, {10, 5}, 0.0);
        },
        [](TouchTracker& t) {
          t.touchStart(2, {300, 5}, 0.1);
          t.touchMove(2, {310, 5}, 0.1);
        },
        [](TouchTracker& t) {
          t.touchEnd(2, {310, 5}, 0.2);
        },
        [](TouchTracker& t) {
          t.touchEnd(1, {20, 5}, 0.3);
        }},
       {{true, true, false, 10}, {true, false, false, 10}, {true, false, false, 10}, {false, false, true, 20}}},
      {"a tap within one frame keeps both edges",
       {[](TouchTracker& t) {
         t.touchStart(3, {50, 5}, 0.0);
         // Down is false again by the time the frame is read, so the two edges are the only sign
         // that a tap took place.
         t.touchEnd(3, {50, 5}, 0.01);
       }},
       {{false, true, true, 50}}},
      {"the mouse the browser emulates after a touch is dropped",
       {[](TouchTracker& t) {
          t.touchStart(4, {50, 5}, 0.0);
          t.touchEnd(4, {50, 5}, 0.05);
        },
        [](TouchTracker& t) {
          // These come 0.05 s after the lift at 0.05, inside the quiet time, so x stays at 50
          // instead of moving to 52 and no second press is seen.
          t.mouseMove({52, 5}, 0.1);
          t.mouseDown({52, 5}, 0.1);
          t.mouseUp({52, 5}, 0.12);
        }},
       {{false, true, true, 50}, {false, false, false, 50}}},
      {"a mouse on a desktop works as the pointer, and long after a touch again",
       {[](TouchTracker& t) {
          t.mouseDown({5, 5}, 0.0);
        },
        [](TouchTracker& t) {
          t.mouseMove({9, 5}, 0.1);
        },
        [](TouchTracker& t) {
          t.mouseUp({9, 5}, 0.2);
        },
        [](TouchTracker& t) {
          t.touchStart(1, {70, 5}, 1.0);
          t.touchEnd(1, {70, 5}, 1.1);
        },
        [](TouchTracker& t) {
          // The quiet time runs from the lift at 1.1; 0.01 s past its end the mouse is heard
          // again.
          t.mouseDown({80, 5}, 1.1 + TouchTracker::kMouseQuietSeconds + 0.01);
        }},
       {{true, true, false, 5},
        {true, false, false, 9},
        {false, false, true, 9},
        {false, true, true, 70},
        {true, true, false, 80}}},
      {"a finger landing while the mouse is held takes the pointer over",
       {[](TouchTracker& t) {
          t.mouseDown({5, 5}, 0.0);
        },
        [](TouchTracker& t) {
          t.touchStart(9, {90, 5}, 0.1);
          // The finger has taken over by now, so this late mouse release neither moves the pointer
          // back to 5 nor lifts it. The frame reads down with both edges set: the mouse's hold
          // ended and the finger's began.
          t.mouseUp({5, 5}, 0.1);
        },
        [](TouchTracker& t) {
          t.touchEnd(9, {95, 5}, 0.2);
        }},
       {{true, true, false, 5}, {true, true, true, 90}, {false, false, true, 95}}},
      {"losing the page lets a held finger go, and its later lift is ignored",
       {[](TouchTracker& t) {
          t.touchStart(5, {30, 5}, 0.0);
        },
        [](TouchTracker& t) { t.release(); },
        [](TouchTracker& t) {
          // The release already let finger 5 go, so its lift gives no second released edge and x
          // stays at 30, not 35.
          t.touchEnd(5, {35, 5}, 0.3);
        }},
       {{true, true, false, 30}, {false, false, true, 30}, {false, false, false, 30}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops before a case with too few expected frames would be indexed past its end.
    ASSERT_EQ(c.steps.size(), c.frames.size());
    TouchTracker tracker;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      c.steps[i](tracker);
      const WindowPointer& seen = tracker.state();
      EXPECT_EQ(seen.down, c.frames[i].down);
      EXPECT_EQ(seen.pressed, c.frames[i].pressed);
      EXPECT_EQ(seen.released, c.frames[i].released);
      EXPECT_FLOAT_EQ(seen.position.x, c.frames[i].x);
      // Ends the frame. Without it the press from the first step would still show in the second.
      tracker.clearEdges();
    }
  }
}

}  // namespace
}  // namespace fb
