// The view while the outfit shop opens and closes on the shipped game: the shop's stage is
// far off the level, so the view cuts there and back. Any frame whose camera stands between
// the two rigs is a sweep across the level, or the title over an empty sky after closing.

#include <gtest/gtest.h>

#include <string>

#include "core/ShopPanel.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "support/EngineHarness.h"

namespace {

class ShopCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.startGame()) << h.e().fatalError();
    h.runFor(1.0);
  }
  const fb::CameraState& view() { return h.e().system<fb::GraphicsSystem>()->view(); }
  fb::Vec3 rigAt(const char* name) { return h.expectComponent<fb::FollowCamera>(name).state().finalPosition(); }
  static bool same(fb::Vec3 a, fb::Vec3 b) { return glm::length(a - b) < 1e-3f; }
  std::string where() {
    const fb::Vec3 p = view().finalPosition();
    return "the view at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
  }
  ShopPanel& shop() { return h.expectComponent<ShopPanel>("ShopPanel"); }

  testsupport::EngineHarness h;
};

TEST_F(ShopCamera, TheViewCutsToTheShopsStageAndBackWithoutSweepingAcrossTheLevel) {
  ASSERT_TRUE(same(view().finalPosition(), rigAt("CameraRun"))) << where();
  shop().Open();
  for (int frame = 1; frame <= 60; ++frame) {
    h.frames(1);
    ASSERT_TRUE(h.shown("ShopCamera"));
    EXPECT_TRUE(same(view().finalPosition(), rigAt("ShopCamera")))
        << "frame " << frame << " after opening: " << where() << ", not at the shop's rig";
  }
  shop().Close();
  bool closed = false;
  for (int frame = 1; frame <= 60; ++frame) {
    h.frames(1);
    if (h.shown("ShopCamera")) continue;
    closed = true;
    EXPECT_TRUE(same(view().finalPosition(), rigAt("CameraRun")))
        << "frame " << frame << " after closing: " << where() << ", not at the run's rig";
  }
  EXPECT_TRUE(closed) << "the shop closed";
  EXPECT_TRUE(h.shown("HomePanel"));
}

}  // namespace
