/*
 * Checks the mapping from cursor to framebuffer pixels by plain arithmetic, then opens real
 * windows to check creation, closing and full screen. The window tests need a display and skip
 * themselves where DISPLAY is not set. Size changes arrive as events, so those tests have to poll
 * before they read the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/host/Window.h"

namespace fb {
namespace {

TEST(Window, CursorMapsToFramebufferPixelsWithYUp) {
  // The cursor is scaled by framebuffer over window size and y is then flipped. At double density
  // (100, 200) becomes (200, 400), and 1920 - 400 gives y = 1520. A window of zero size must give
  // (0, 0) rather than divide by zero.
  const struct {
    const char* name;
    glm::dvec2 cursor;
    glm::ivec2 window;
    glm::ivec2 framebuffer;
    glm::vec2 expected;
  } cases[] = {
      {"top left", {0, 0}, {540, 960}, {540, 960}, {0, 960}},
      {"bottom right", {540, 960}, {540, 960}, {540, 960}, {540, 0}},
      {"middle", {270, 480}, {540, 960}, {540, 960}, {270, 480}},
      {"double density", {100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},
      {"no window", {10, 10}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Window::toFramebufferPixels(c.cursor, c.window, c.framebuffer), c.expected) << c.name;
  }
}

TEST(Window, OpensWithTheRequestedSizeAndReportsAClosedWindowAsClosing) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  Window window;
  // A refused size leaves the object usable: the same window is created properly just below.
  EXPECT_FALSE(window.create(0, 960, "bad"));
  EXPECT_NE(window.lastError().find("0x960"), std::string::npos) << window.lastError();
  ASSERT_TRUE(window.create(540, 960, "Frostbeam test")) << window.lastError();
  EXPECT_EQ(window.framebufferSize(), glm::ivec2(540, 960));
  window.pollEvents();
  EXPECT_FALSE(window.closeRequested());
  EXPECT_FALSE(window.pointer().down);
  window.requestClose();
  EXPECT_TRUE(window.closeRequested());
  window.destroy();
  // With no window left it still reports closing, so a loop that runs until then comes to an end.
  EXPECT_TRUE(window.closeRequested());
}

TEST(Window, FullScreenCoversTheMonitorAndComesBackToTheWindowSize) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  Window window;
  ASSERT_TRUE(window.create(540, 960, "Frostbeam test")) << window.lastError();
  window.toggleFullscreen();
  EXPECT_TRUE(window.fullscreen());
  // The X server tells of the new size in its own time: poll until it has, within reason.
  bool resized = false;
  // At most 200 rounds of 10 ms, about two seconds, before the test gives up.
  for (int i = 0; i < 200 && !resized; ++i) {
    window.pollEvents();
    const auto& events = window.events();
    resized = std::any_of(events.begin(), events.end(),
                          [](const WindowEvent& e) { return e.kind == WindowEventKind::Resized; });
    if (!resized) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(resized);
  const glm::ivec2 full = window.framebufferSize();
  // Holds on a monitor larger than the window in both directions.
  EXPECT_GT(full.x, 540);
  EXPECT_GT(full.y, 960);
  window.toggleFullscreen();
  window.pollEvents();
  EXPECT_FALSE(window.fullscreen());
  EXPECT_EQ(window.framebufferSize(), glm::ivec2(540, 960));
}

}  // namespace
}  // namespace fb
