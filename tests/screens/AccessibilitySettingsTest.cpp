// The accessibility switches on the shipped game: reduced motion keeps the camera from
// shaking and stops the decorative spinning, and high contrast puts the HUD's labels on plates
// of at least 7:1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "core/HomePanel.h"
#include "platform/object/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "presentation/Rotation.h"
#include "support/EngineHarness.h"

namespace {

// Relative luminance as the WCAG contrast formula defines it: each channel is taken from its sRGB
// encoding to linear light, then weighted. White gives 1 and black 0. Alpha plays no part.
double luminance(const fb::Color& c) {
  const auto channel = [](float v) {
    return v <= 0.04045f ? v / 12.92 : std::pow((static_cast<double>(v) + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour always goes on top, so the order of the arguments does not matter. Equal
// colours give 1, and black against white gives 1.05 / 0.05 = 21.
double contrast(const fb::Color& a, const fb::Color& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ReducedMotion, NoShakeAndNoDecorativeSpinWhileOnAndBothWhileOff) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    testsupport::EngineHarness h;
    h.store({{"ReducedMotion", reduced ? 1 : 0}});
    ASSERT_TRUE(h.startGame()) << h.e().fatalError();
    h.runFor(1.0);
    std::vector<Rotation*> spinners;
    h.scene().findComponents<Rotation>(spinners, false);
    ASSERT_FALSE(spinners.empty()) << "the title screen's coins spin";
    // Copies, not pointers: they are compared with the rotations after the shake loop has run.
    std::vector<fb::Quat> before;
    for (Rotation* r : spinners) before.push_back(r->object().rotation());
    std::vector<CameraShake*> shakes;
    h.scene().findComponents<CameraShake>(shakes, true);
    ASSERT_EQ(shakes.size(), 1u);
    // A death's shake, asked for again and again over two seconds.
    float largest = 0.0f;
    // A new shake is asked for at frames 0, 20, 40, 60, 80 and 100, so one refused request could
    // not hide a later one that gets through.
    for (int frame = 0; frame < 120; ++frame) {
      if (frame % 20 == 0) h.game().ShakeCamera(Player::kDeathJoltDuration, Player::kDeathJoltAmount);
      h.runFor(testsupport::kFrame);
      largest = std::max(largest, glm::length(shakes[0]->displacement()));
    }
    // One spinner that moved is enough to set this, so with reduced motion on every one of them
    // has to stand still.
    bool turned = false;
    for (size_t i = 0; i < spinners.size(); ++i) turned = turned || spinners[i]->object().rotation() != before[i];
    // The comparison works both ways. With the setting off the camera must really shake, otherwise
    // the case with it on would prove nothing.
    EXPECT_EQ(largest > 0.0f, !reduced) << "largest shake " << largest;
    EXPECT_EQ(turned, !reduced);
  }
}

TEST(HighContrast, TheHudsLabelsSitOnPlatesOfAtLeastSevenToOne) {
  testsupport::EngineHarness h;
  h.store({{fb::UiSystem::kHighContrastSetting, 1}});
  ASSERT_TRUE(h.startGame()) << h.e().fatalError();
  h.runFor(1.0);
  h.expectComponent<HomePanel>("HomePanel").Play();
  h.runFor(1.0);
  std::vector<fb::UiDrawItem> items;
  h.e().system<fb::UiSystem>()->collectDrawItems(items);
  int plated = 0;
  for (const fb::UiDrawItem& item : items) {
    // Labels without a plate are passed over here, which is why the plates are counted and checked
    // after the loop.
    if (!item.text || !item.text->plate) continue;
    ++plated;
    // The ratio ignores alpha, so it only describes what is seen if nothing shows through the
    // plate.
    ASSERT_GT(item.plateColor.a, 0.99f) << item.text->object().name() << ": an opaque plate";
    EXPECT_GE(contrast(item.color, item.plateColor), 7.0) << item.text->object().name();
  }
  EXPECT_GE(plated, 3) << "the coin count and the level numbers at least";
}

}  // namespace
