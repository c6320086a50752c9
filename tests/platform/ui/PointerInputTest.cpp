#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace {

using fb::Vec2;

// What happens to the raw pointer before one frame, and the edges that frame must show.
struct Step {
  std::function<void(fb::Input&)> raw;
  bool pressed, held, released;
};

void none(fb::Input&) {}
void down(fb::Input& in) { in.pointerDown(Vec2(10, 20)); }
void up(fb::Input& in) { in.pointerUp(); }
void tap(fb::Input& in) {
  in.pointerDown(Vec2(10, 20));
  in.pointerUp();
}
void move(fb::Input& in) { in.pointerMove(Vec2(30, 40)); }
void liftAndTouch(fb::Input& in) {
  in.pointerUp();
  in.pointerDown(Vec2(10, 20));
}

TEST(PointerInput, EdgesPerFrame) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"press, hold, release",
       {{none, false, false, false},
        {down, true, true, false},
        {none, false, true, false},
        {move, false, true, false},
        {up, false, false, true},
        {none, false, false, false}}},
      // Held runs from the frame of the press up to the frame before the release.
      {"release on the frame after the press", {{down, true, true, false}, {up, false, false, true}}},
      // A tap between two frames is still seen whole: its press, then its release.
      {"tap between two frames", {{tap, true, true, false}, {none, false, false, true}, {none, false, false, false}}},
      {"a second down while held is no new press", {{down, true, true, false}, {down, false, true, false}}},
      {"a release with nothing held is no release", {{up, false, false, false}, {move, false, false, false}}},
      // Lifted and touched again between two frames: the old press ends and a new one starts,
      // and the finger stays held.
      {"lift and touch again between two frames",
       {{down, true, true, false}, {liftAndTouch, true, true, true}, {none, false, true, false}}},
  };
  for (const Case& c : cases) {
    fb::Input input;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      s.raw(input);
      input.beginFrame();
      const std::string where = std::string(c.name) + ", frame " + std::to_string(i);
      EXPECT_EQ(input.pressed(), s.pressed) << where;
      EXPECT_EQ(input.held(), s.held) << where;
      EXPECT_EQ(input.released(), s.released) << where;
    }
  }
}

TEST(PointerInput, PositionAndScreenAreTheRawSamples) {
  fb::Input input;
  input.setScreenSize(540, 960);
  input.pointerMove(Vec2(12, 900));  // y grows upwards: near the top of the screen
  EXPECT_EQ(input.position(), Vec2(0, 0)) << "samples apply at the next frame";
  input.beginFrame();
  EXPECT_EQ(input.position(), Vec2(12, 900));
  EXPECT_FALSE(input.held()) << "a hovering mouse is no touch";
  input.pointerUp(Vec2(50, 60));
  input.beginFrame();
  EXPECT_EQ(input.position(), Vec2(50, 60));
  EXPECT_EQ(input.screenWidth(), 540);
  EXPECT_EQ(input.screenHeight(), 960);
}

}  // namespace
