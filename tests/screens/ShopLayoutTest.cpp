// The outfit shop's layout on the shipped game scene, on portrait screens from 9:16 to 9:21:
// the title screen's shop button covers nothing of the title screen or the runner's gauge,
// the gauge stays out of the open shop, and the preview's item name stays off the turning
// figure whatever it wears.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/ShopPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "presentation/OutfitManager.h"
#include "support/EngineHarness.h"
#include "support/ScreenProjection.h"

namespace {

using testsupport::ScreenBox;

// One portrait screen to run the whole suite on; width and height are in pixels and become the
// engine's screen size through options().
struct Screen {
  const char* name;
  int width;
  int height;
};

// The desktop window, the phone viewport at twice its CSS pixels, and the tallest phones.
const Screen kScreens[] = {{"9:16", 1080, 1920}, {"phone 390x844 at DPR 2", 780, 1688}, {"9:21", 1080, 2520}};

// Writes a box as "[min x, min y .. max x, max y]" for the failure messages.
std::string str(const ScreenBox& b) {
  std::ostringstream out;
  out << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
  return out.str();
}

class ShopLayout : public ::testing::TestWithParam<Screen> {
 protected:
  // Static because it runs while the member h is being initialised, before the fixture is
  // complete. The data root stays empty, so the shipped game loads.
  static testsupport::HarnessOptions options(const Screen& screen) {
    testsupport::HarnessOptions o;
    o.screenWidth = screen.width;
    o.screenHeight = screen.height;
    return o;
  }
  void SetUp() override {
    ASSERT_TRUE(h.startGame()) << h.e().fatalError();
    // The title screen with everything up: the play button comes at 0.8 s.
    h.runFor(1.0);
  }
  // The widget's box at the moment of the call; one that has moved since needs a new call.
  ScreenBox box(const char* name) { return testsupport::widgetOnScreen(h.expectObject(name)); }
  // Goes through the UI's draw list rather than the objects' active flags, so the answer is about
  // what would be painted this frame.
  bool gaugeDrawn() {
    std::vector<fb::UiDrawItem> items;
    h.e().system<fb::UiSystem>()->collectDrawItems(items);
    for (const fb::UiDrawItem& item : items) {
      // An item without an image gets the empty name, which matches neither gauge part.
      const std::string name = item.image ? item.image->object().name() : "";
      if (name == "Gauge" || name == "GaugeFrame") return true;
    }
    return false;
  }
  ShopPanel& shop() { return h.expectComponent<ShopPanel>("ShopPanel"); }

  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be read in
  // this initialiser.
  testsupport::EngineHarness h{options(GetParam())};
};

TEST_P(ShopLayout, TheShopButtonCoversNothingOfTheTitleScreenNorTheGauge) {
  // Staying clear of a widget that is not up would prove little, so these four must be shown
  // first.
  ASSERT_TRUE(h.shown("ShopButton") && h.shown("PlayButton") && h.shown("Title") && h.shown("GaugeFrame"));
  const ScreenBox button = box("ShopButton");
  const ScreenBox screen{fb::Vec2(0.0f),
                         fb::Vec2(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height))};
  // The edges count as inside: on the 1080 wide screen a button whose max.x is exactly 1080
  // passes.
  EXPECT_TRUE(button.min.x >= 0 && button.min.y >= 0 && button.max.x <= screen.max.x && button.max.y <= screen.max.y)
      << "off the screen: " << str(button);
  for (const char* part : {"Title", "Subtitle", "PlayButton", "SettingsButton", "GaugeFrame"}) {
    EXPECT_FALSE(button.overlaps(box(part)))
        << part << " " << str(box(part)) << " under the shop button " << str(button);
  }
  // The runner is a model and not a widget, so its box comes from its projected meshes; an empty
  // one would make the overlap check below meaningless.
  const ScreenBox runner = testsupport::meshesOnScreen(h.e(), h.expectObject("Model"));
  ASSERT_FALSE(runner.empty());
  EXPECT_FALSE(button.overlaps(runner)) << "the runner " << str(runner) << " under the shop button " << str(button);
}

TEST_P(ShopLayout, TheGaugeIsGoneWhileTheShopIsUpAndBackWhenItCloses) {
  EXPECT_TRUE(gaugeDrawn()) << "the title screen shows the runner's gauge";
  shop().Open();
  // A single frame, to catch a gauge that lingers just as the shop comes in; the later check looks
  // at the settled shop.
  h.frames(1);
  EXPECT_FALSE(gaugeDrawn()) << "the gauge showed through the shop as it came in";
  h.runFor(0.5);
  EXPECT_FALSE(gaugeDrawn()) << "the gauge showed through the open shop";
  shop().Close();
  h.runFor(0.4);
  ASSERT_FALSE(shop().IsOpen());
  EXPECT_TRUE(gaugeDrawn()) << "the gauge came back with the title screen";
}

TEST_P(ShopLayout, TheItemNameAndTitleStayOffThePreviewFigureInEveryLookThroughAWholeTurn) {
  shop().Open();
  // Past the camera's swing over to the preview.
  h.runFor(1.0);
  const OutfitManager& outfits = *OutfitManager::Instance();
  fb::SceneObject& turntable = h.expectObject("Turntable");
  // Both labels are measured once and taken as fixed through the loops, while the figure's box is
  // measured afresh at each angle.
  const ScreenBox name = box("ItemName");
  const ScreenBox title = box("ShopTitle");
  for (OutfitKind kind : {OutfitKind::Body, OutfitKind::Headwear, OutfitKind::Beam}) {
    shop().ShowKind(kind);
    for (int item = 0; item < outfits.Count(kind); ++item) {
      shop().Select(item);
      // Lets the selection take effect before the figure is measured.
      h.frames(1);
      // Twelve angles, 0 to 330; 360 would repeat the first.
      for (int degrees = 0; degrees < 360; degrees += 30) {
        // Sets the angle outright instead of adding to it, and no frame runs before the
        // measurement, so nothing turns the figure in between.
        turntable.setLocalRotation(fb::angleAxis(static_cast<float>(degrees), fb::Vec3(0.0f, 1.0f, 0.0f)));
        const ScreenBox figure = testsupport::meshesOnScreen(h.e(), h.expectObject("ShopFigure"));
        ASSERT_FALSE(figure.empty());
        EXPECT_FALSE(name.overlaps(figure))
            << "kind " << static_cast<int>(kind) << " item " << item << " at " << degrees << " degrees: the name "
            << str(name) << " over the figure " << str(figure);
        EXPECT_FALSE(title.overlaps(figure))
            << "kind " << static_cast<int>(kind) << " item " << item << ": the title over the figure";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Portrait, ShopLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                           // Gives names such as "1080x1920". GoogleTest wants unique names
                           // without punctuation, which rules out labels like "9:16".
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
