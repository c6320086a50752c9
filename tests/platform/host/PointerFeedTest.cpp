/*
 * Feeds hand-made window pointer states through PointerFeed into an Input and checks what the game
 * reads from it. Each poll is applied first and beginFrame follows, which makes the change visible
 * to pressed, held, released and position. A table covers the button's transitions, and a second
 * test follows the position through a drag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/PointerFeed.h"
#include "platform/input/Input.h"

namespace fb {
namespace {

WindowPointer sample(bool down, bool pressed, bool released, glm::vec2 at = {100.0f, 200.0f}) {
  WindowPointer p;
  p.down = down;
  p.pressed = pressed;
  p.released = released;
  p.position = at;
  return p;
}

// What the game sees over the frames that follow each poll of the window.
TEST(PointerFeed, TheMouseReachesTheGameAsAFingerWould) {
  struct Seen {
    bool pressed, held, released;
  };
  // The two lists run in step, one expected frame for each poll. In the tap case the first poll
  // already says the button is up, yet that frame must read as pressed and held; the release is
  // kept for the next frame, so the game sees both.
  const struct {
    const char* name;
    std::vector<WindowPointer> polls;
    std::vector<Seen> frames;
  } cases[] = {
      {"press, hold, lift",
       {sample(true, true, false), sample(true, false, false), sample(false, false, true)},
       {{true, true, false}, {false, true, false}, {false, false, true}}},
      {"a tap within one frame is a press, then a release",
       {sample(false, true, true), sample(false, false, false)},
       {{true, true, false}, {false, false, true}}},
      {"a lift and a new touch within one frame keep the finger down",
       {sample(true, true, false), sample(true, true, true), sample(true, false, false)},
       {{true, true, false}, {true, true, true}, {false, true, false}}},
      {"moving without the button is no touch",
       {sample(false, false, false), sample(false, false, false)},
       {{false, false, false}, {false, false, false}}},
  };
  for (const auto& c : cases) {
    Input input;
    for (size_t i = 0; i < c.polls.size(); ++i) {
      PointerFeed::apply(c.polls[i], input);
      input.beginFrame();
      EXPECT_EQ(input.pressed(), c.frames[i].pressed) << c.name << ", frame " << i;
      EXPECT_EQ(input.held(), c.frames[i].held) << c.name << ", frame " << i;
      EXPECT_EQ(input.released(), c.frames[i].released) << c.name << ", frame " << i;
    }
  }
}

TEST(PointerFeed, AHeldButtonDragsThePointer) {
  Input input;
  PointerFeed::apply(sample(true, true, false, {10, 20}), input);
  input.beginFrame();
  PointerFeed::apply(sample(true, false, false, {30, 40}), input);
  input.beginFrame();
  EXPECT_EQ(input.position(), Vec2(30, 40));
  // The lifting poll carries a new position, which must arrive together with the release.
  PointerFeed::apply(sample(false, false, true, {50, 60}), input);
  input.beginFrame();
  EXPECT_EQ(input.position(), Vec2(50, 60)) << "released where the button went up";
}

}  // namespace
}  // namespace fb
