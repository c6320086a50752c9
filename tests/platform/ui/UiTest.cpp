/*
 * Runs the UI layer inside a real engine and checks layout, image drawing, buttons, scripted input
 * and the joystick from the outside. A test builds a Ui, gives it a scene from a fixture or from
 * JSON text, feeds pointer input or changes a component, and runs frames before reading the
 * result. The order matters: screen rectangles are read after a frame has laid the widgets out,
 * and a press and its release go in before separate frames. Button effects are observed through a
 * ClickCounter component that the scenes bind as an action target. Expected rectangles are in
 * screen pixels with y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/InputScript.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

namespace {

using fb::RectTransform;
using fb::Vec2;
using Rect = fb::RectTransform::Rect;

// Counts the presses of the buttons bound to it, and what its per-frame call saw of them.
class ClickCounter : public fb::Component {
 public:
  int clicks = 0;
  // Starts at -1 so that "no update has run yet" differs from "an update saw no clicks".
  int clicksSeenByUpdate = -1;
  float scale = 1.0f;
  std::string said;
  // Set by Pick to the object an action passes; the counter only keeps the pointer and does not
  // own the object.
  fb::SceneObject* picked = nullptr;
  void Count() { ++clicks; }
  void Add(int n) { clicks += n; }
  void Scale(float s) { scale = s; }
  void Say(const std::string& text) { said = text; }
  void Pick(fb::SceneObject* object) { picked = object; }
  // Copies the count at update time, so a test can tell whether a click ran before or after the
  // per-frame calls of the same frame.
  void onUpdate() override { clicksSeenByUpdate = clicks; }
};

testsupport::HarnessOptions uiOptions(int width, int height) {
  testsupport::HarnessOptions o = testsupport::HarnessOptions::engineOnly("platform/ui/fixtures");
  o.screenWidth = width;
  o.screenHeight = height;
  return o;
}

// One engine with the fixture data and the fixture component; scenes from the fixture files
// or from JSON text.
struct Ui : testsupport::EngineHarness {
  int64_t frameNo = 0;

  // The component is registered before a scene is loaded, because scene data refers to it by the
  // name "ClickCounter" and to its methods by the strings given here. A method left out of this
  // list could not be named by an onClick action.
  explicit Ui(int width = 1080, int height = 1920) : EngineHarness(uiOptions(width, height)) {
    engine->types()
        .add<ClickCounter>("ClickCounter")
        .field("clicks", &ClickCounter::clicks)
        .method("Count", &ClickCounter::Count)
        .method("Add", &ClickCounter::Add)
        .method("Scale", &ClickCounter::Scale)
        .method("Say", &ClickCounter::Say)
        .method("Pick", &ClickCounter::Pick);
  }
  // ASSERT_TRUE returns from the enclosing function, so it needs a void helper; after a failed
  // load the failure is recorded and the calling test still goes on to its next statement.
  void load(const std::string& scene) { ASSERT_TRUE(engine->startWithScene(scene)) << engine->fatalError(); }
  void build(const std::string& json) { ASSERT_TRUE(loadSceneText(json, "test.json", "Test")); }
  template <class T>
  T& get(const std::string& name) {
    return expectComponent<T>(name);
  }
  // The rectangle's x and y are its lower left corner. It reflects the latest layout, so run a
  // frame after loading or changing something before relying on it.
  Rect screen(const std::string& name) { return get<RectTransform>(name).screenRect(); }
  Vec2 centre(const std::string& name) { return screen(name).centre(); }
  fb::UiSystem& ui() { return *engine->system<fb::UiSystem>(); }
  // Steps the engine by a fixed sixtieth of a second, so results do not depend on how fast the
  // test machine is.
  void frame() {
    engine->frame(1.0 / 60.0);
    ++frameNo;
  }
  // Looks for the counter on the object named "Menu", so a scene built from JSON text needs an
  // object of that name if its test calls this.
  ClickCounter& counter() { return get<ClickCounter>("Menu"); }
};

// The tolerance is a hundredth of a pixel, enough to absorb float rounding from scaling. The text
// in what identifies the failing case, since several checks share these four lines.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// ---- layout ---------------------------------------------------------------------------

TEST(UiLayout, AnchorsFollowTheScreenAndTheMatch) {
  // The rectangles are in screen pixels. For the square screen at match 0.5 the scale is 0.75, the
  // geometric blend sqrt(1 x 0.5625), not the plain average 0.78125. Corner's right edge is then
  // 1080 - 20 x 0.75 = 1065, and its width 200 x 0.75 = 150 puts x at 915.
  struct Case {
    int width, height;
    float match;
    float scale;
    Rect corner, inner, bar;
  };
  // At the reference size one reference pixel is one screen pixel; at half size everything
  // halves. A square screen scales between its width ratio (1) and its height ratio
  // (0.5625) by the match, and the canvas widens in reference pixels to fill the screen.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f, {860, 1790, 200, 100}, {935, 1815, 50, 50}, {20, 10, 1040, 150}},
      {540, 960, 0.5f, 0.5f, {430, 895, 100, 50}, {467.5f, 907.5f, 25, 25}, {10, 5, 520, 75}},
      {1080, 1080, 0.5f, 0.75f, {915, 982.5f, 150, 75}, {971.25f, 1001.25f, 37.5f, 37.5f}, {15, 7.5f, 1050, 112.5f}},
      {1080, 1080, 0.0f, 1.0f, {860, 950, 200, 100}, {935, 975, 50, 50}, {20, 10, 1040, 150}},
      {1080,
       1080,
       1.0f,
       0.5625f,
       {956.25f, 1006.875f, 112.5f, 56.25f},
       {998.4375f, 1020.9375f, 28.125f, 28.125f},
       {11.25f, 5.625f, 1057.5f, 84.375f}},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
    // A new engine per case, so neither the screen size nor the changed match carries over to the
    // next one.
    Ui t(c.width, c.height);
    t.load("Menu");
    // Set after loading but before the first frame, so the first layout already uses this case's
    // match.
    t.get<fb::Canvas>("Canvas").matchWidthOrHeight = c.match;
    t.frame();
    EXPECT_NEAR(t.get<fb::Canvas>("Canvas").scaleFactor(), c.scale, 1e-5f) << what;
    expectRect(t.screen("Corner"), c.corner, what + " Corner");
    expectRect(t.screen("Inner"), c.inner, what + " Inner");
    expectRect(t.screen("Bar"), c.bar, what + " Bar");
    // Dividing the expected corner by the scale turns it back into reference pixels. The size
    // stays 200 by 100 in each case, because only the position depends on how wide the canvas has
    // become.
    expectRect(t.get<RectTransform>("Corner").referenceRect(),
               Rect{c.corner.x / c.scale, c.corner.y / c.scale, 200, 100}, what + " Corner in reference pixels");
  }
}

TEST(UiLayout, ScreenResizeLaysOutAgain) {
  Ui t;
  t.load("Menu");
  t.frame();
  // The scene stays loaded and only the screen changes. Half the reference size gives a scale of
  // 0.5, so Corner goes from 860, 1790 to 430, 895.
  t.engine->input().setScreenSize(540, 960);
  t.frame();
  expectRect(t.screen("Corner"), Rect{430, 895, 100, 50}, "after the resize");
}

TEST(UiLayout, AWidgetMovedThroughItsObjectStaysWhereItWasPut) {
  Ui t;
  t.load("Menu");
  t.frame();
  fb::SceneObject& corner = t.expectObject("Corner");
  // Moves the object directly, behind the back of anchoredPosition. The next layout has to take
  // this over as the widget's new place instead of putting it back at its anchors.
  corner.setLocalPosition(corner.localPosition() + fb::Vec3(-100, 0, 0));
  t.frame();
  expectRect(t.screen("Corner"), Rect{760, 1790, 200, 100}, "moved");
  // The move of -100 was folded into the anchored position: -20 - 100 = -120.
  EXPECT_NEAR(t.get<RectTransform>("Corner").anchoredPosition.x, -120.0f, 1e-3f);
  // Its anchors still hold it against a new screen, from where it was moved to.
  t.engine->input().setScreenSize(540, 960);
  // At half scale the offset of -120 becomes -60, so the right edge is 540 - 60 = 480, and the
  // width of 100 puts x at 380.
  t.frame();
  expectRect(t.screen("Corner"), Rect{380, 895, 100, 50}, "moved, then resized");
  // And anchoredPosition set in code moves it back.
  t.get<RectTransform>("Corner").anchoredPosition = Vec2(-20, -30);
  // Now the field was changed and not the object, so the field wins: -20 x 0.5 puts the right edge
  // at 530 and x at 430.
  t.frame();
  expectRect(t.screen("Corner"), Rect{430, 895, 100, 50}, "anchoredPosition set again");
}

// The flying-coin pattern: a template copied at a widget's world position and parented,
// keeping its world placement, lands on that widget whatever the screen; the copy's own
// children keep their anchors.
TEST(UiLayout, ASpawnAtAWidgetsPositionLandsOnIt) {
  // Both screens keep the 9:16 shape (540 x 16 / 9 = 960), so the width and height ratios agree
  // and k is the canvas scale whatever the match.
  for (const int width : {1080, 540}) {
    const std::string what = std::to_string(width);
    const float k = static_cast<float>(width) / 1080.0f;
    Ui t(width, width * 16 / 9);
    t.build(R"({ "objects": [
      { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
      { "id": "s", "name": "Spreader", "parent": "c",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                          "anchoredPosition": [100, -300], "sizeDelta": [80, 80] } ] },
      { "id": "chest", "name": "Chest", "parent": "c",
        "components": [ { "type": "RectTransform", "anchoredPosition": [-200, 100] } ] },
      { "id": "box", "name": "Container", "parent": "c",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ] } ] })");
    fb::Prefab coin = t.engine->prefab("templates/coin.json");
    ASSERT_TRUE(coin.root) << t.engine->fatalError();
    // Lays the canvas out before the world positions of Spreader and Chest are read below; the
    // copies are placed from those positions.
    t.frame();
    fb::Scene& scene = t.engine->scene();
    fb::SceneObject& spreader = t.expectObject("Spreader");
    fb::SceneObject* burst = scene.instantiate(*coin.root, spreader.position(), fb::identityRotation());
    // Passing true keeps the world placement while the parent changes, so the anchored position
    // has to be worked out from where the copy already is.
    burst->setParent(&spreader, true);
    burst->setLocalScale(fb::Vec3(1.0f));  // as a flying coin sets its own size
    fb::SceneObject& chest = t.expectObject("Chest");
    fb::SceneObject* prize = scene.instantiate(*coin.root, chest.position(), fb::identityRotation());
    // Container is stretched over the canvas and centred at 540, 960, not at Chest. The prize can
    // land on Chest only if its offset from its new parent is derived from its world position.
    prize->setParent(&t.expectObject("Container"), true);
    prize->setLocalScale(fb::Vec3(1.0f));
    t.frame();
    const Vec2 coinAt = burst->getComponent<RectTransform>()->screenRect().centre();
    // Spreader hangs from the top left corner, so its centre is 100 from the left and 1920 - 300 =
    // 1620 from the bottom, in reference pixels.
    EXPECT_NEAR(coinAt.x, 100.0f * k, 0.01f) << what;
    EXPECT_NEAR(coinAt.y, 1620.0f * k, 0.01f) << what;
    EXPECT_NEAR(burst->getComponent<RectTransform>()->screenRect().width, 40.0f * k, 0.01f) << what;
    const Vec2 prizeAt = prize->getComponent<RectTransform>()->screenRect().centre();
    // Chest gives no anchors and so sits relative to the canvas centre: 540 - 200 = 340 across and
    // 960 + 100 = 1060 up.
    EXPECT_NEAR(prizeAt.x, (540.0f - 200.0f) * k, 0.01f) << what;
    EXPECT_NEAR(prizeAt.y, (960.0f + 100.0f) * k, 0.01f) << what;
    // The child's centre is at 120, 1640, which is 20 right and 20 up from the coin's centre at
    // 100, 1620. It follows the copy and scales with it.
    const Rect shine = burst->findChild("Shine")->getComponent<RectTransform>()->screenRect();
    expectRect(shine, Rect{115.0f * k, 1635.0f * k, 10.0f * k, 10.0f * k}, what + " the copy's child");
  }
}

// ---- images ---------------------------------------------------------------------------

TEST(UiImage, FillPolygons) {
  // The points lie in a unit square whose origin is the lower left corner, in the order in which
  // the polygon is walked. An empty list means that nothing is drawn.
  struct Case {
    fb::FillMethod method;
    float amount;
    std::vector<Vec2> points;
  };
  // A radial fill starts with the centre and then the middle of the top edge, and adds the corners
  // it passes going clockwise.
  const Vec2 c(0.5f, 0.5f), top(0.5f, 1.0f);
  const float nan = std::nanf("");
  // Amounts above 1 act as 1, while zero, negative and NaN amounts give no polygon. At 0.125 the
  // radial edge hits the corner 1, 1 exactly, and that corner must appear once, not twice. A full
  // turn comes back to the top point, which makes seven points, the longest list here.
  const Case cases[] = {
      {fb::FillMethod::None, 0.0f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},  // no fill method: the amount is ignored
      {fb::FillMethod::Horizontal, 0.25f, {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
      {fb::FillMethod::Horizontal, 1.5f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {fb::FillMethod::Horizontal, 0.0f, {}},
      {fb::FillMethod::Horizontal, -1.0f, {}},
      {fb::FillMethod::Horizontal, nan, {}},
      {fb::FillMethod::Vertical, 0.5f, {{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}},
      {fb::FillMethod::Radial360, 0.125f, {c, top, {1, 1}}},
      {fb::FillMethod::Radial360, 0.25f, {c, top, {1, 1}, {1, 0.5f}}},
      {fb::FillMethod::Radial360, 0.5f, {c, top, {1, 1}, {1, 0}, {0.5f, 0}}},
      {fb::FillMethod::Radial360, 0.75f, {c, top, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
      {fb::FillMethod::Radial360, 1.0f, {c, top, {1, 1}, {1, 0}, {0, 0}, {0, 1}, top}},
      {fb::FillMethod::Radial360, 0.0f, {}},
  };
  for (const Case& k : cases) {
    const std::string what =
        std::string(fb::enumNames(k.method)[static_cast<int>(k.method)]) + " " + std::to_string(k.amount);
    // fillPolygon writes into the caller's array, so it must have room for kMaxFillPoints entries.
    Vec2 points[fb::Image::kMaxFillPoints];
    const int n = fb::Image::fillPolygon(k.method, k.amount, points);
    // Has to be an ASSERT: the loop below indexes the expected points by n, and a larger n would
    // read past their end.
    ASSERT_EQ(n, static_cast<int>(k.points.size())) << what;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(points[i].x, k.points[i].x, 1e-5f) << what << " point " << i;
      EXPECT_NEAR(points[i].y, k.points[i].y, 1e-5f) << what << " point " << i;
    }
  }
  // A radial fill ends on the square's edge at its angle, clockwise from twelve o'clock.
  Vec2 points[fb::Image::kMaxFillPoints];
  // A twelfth of a turn is 30 degrees, still short of the corner at 45, so the third point lies on
  // the top edge at x = 0.5 + 0.5 x tan 30, about 0.789.
  const int n = fb::Image::fillPolygon(fb::FillMethod::Radial360, 1.0f / 12.0f, points);  // 30 degrees
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(points[2].x, 0.5f + 0.5f * std::tan(30.0f * fb::kDegToRad), 1e-5f);
  EXPECT_NEAR(points[2].y, 1.0f, 1e-5f);
}

TEST(UiImage, NativeSizeFromAPictureFileOrABuiltIn) {
  Ui t;
  t.build(R"({ "objects": [
    { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
    { "id": "a", "name": "Dot", "parent": "c",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }, { "type": "Image", "sprite": "Dot" } ] },
    { "id": "b", "name": "Coin", "parent": "c",
      "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "Coin" } ] },
    { "id": "d", "name": "Plain", "parent": "c",
      "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] })");
  // Called before any frame has run, so the native size comes from the picture alone and needs no
  // layout first.
  for (const char* name : {"Dot", "Coin", "Plain"}) t.get<fb::Image>(name).setNativeSize();
  EXPECT_EQ(t.get<RectTransform>("Dot").sizeDelta, Vec2(3, 2));
  // Setting a fixed size pulls anchorMax onto anchorMin at 0, 0. If the anchors stayed apart,
  // sizeDelta would be added to the stretched extent and would not be the size itself.
  EXPECT_EQ(t.get<RectTransform>("Dot").anchorMax, Vec2(0, 0)) << "a stretched widget stops stretching";
  EXPECT_EQ(t.get<RectTransform>("Coin").sizeDelta, Vec2(96, 96));
  // 100 by 100 is the size a RectTransform has when the data gives none.
  EXPECT_EQ(t.get<RectTransform>("Plain").sizeDelta, Vec2(100, 100)) << "no picture, no change";
  t.frame();
  // The widget is centred on its anchor point, so half of its 3 by 2 pixels lies left of and below
  // the screen corner.
  expectRect(t.screen("Dot"), Rect{-1.5f, -1.0f, 3, 2}, "a 3x2 picture at the lower left corner");
}

// The colours are read straight after each change with no frame in between, so displayColor has to
// work from the current state of the groups and the button.
TEST(UiImage, DrawColourCarriesTheButtonLookAndTheGroupsOpacity) {
  Ui t;
  t.load("Menu");
  t.frame();
  auto& image = t.get<fb::Image>("Play");
  auto& group = t.get<fb::CanvasGroup>("Panel");
  group.alpha = 0.5f;
  // Adds a second group above Panel, so Play now has two groups over it: 0.5 x 0.5 = 0.25.
  fb::CanvasGroup* outer = t.expectObject("Canvas").addComponent<fb::CanvasGroup>();
  outer->alpha = 0.5f;
  EXPECT_NEAR(image.displayColor().a, 0.25f, 1e-6f) << "nested groups multiply";
  outer->setEnabled(false);
  EXPECT_NEAR(image.displayColor().a, 0.5f, 1e-6f) << "a switched-off group is not there";
  t.get<fb::Button>("Play").interactable = false;
  // The disabled look multiplies the image's own colour: the red drops to 0.2 x 0.78 = 0.156, and
  // the alpha takes a further factor of 0.5 on top of Panel's 0.5.
  EXPECT_NEAR(image.displayColor().r, 0.2f * 0.78f, 1e-6f) << "the disabled look";
  EXPECT_NEAR(image.displayColor().a, 0.5f * 0.5f, 1e-6f);
  EXPECT_NEAR(t.get<fb::Text>("Corner").displayColor().a, 1.0f, 1e-6f) << "outside the group";
}

// The front canvas is listed first in the data, so only its sortingOrder of 5 can put its image
// last. Within a canvas a parent is drawn before its child. The inactive image and the one with
// zero alpha give no item.
TEST(UiImage, DrawItemsComeBackToFrontAcrossCanvases) {
  Ui t;
  t.build(R"({ "objects": [
    { "id": "front", "name": "Front", "components": [ { "type": "Canvas", "sortingOrder": 5 } ] },
    { "id": "f1", "name": "FrontImage", "parent": "front", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
    { "id": "back", "name": "Back", "components": [ { "type": "Canvas" } ] },
    { "id": "b1", "name": "BackImage", "parent": "back", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
    { "id": "b2", "name": "BackLabel", "parent": "b1",
      "components": [ { "type": "RectTransform", "sizeDelta": [200, 60] }, { "type": "Text", "text": "hi", "fontSize": 40,
        "outlineColor": [0, 0, 0, 0.8], "outlineWidth": 8 } ] },
    { "id": "b3", "name": "Hidden", "parent": "back", "active": false, "components": [ { "type": "Image" } ] },
    { "id": "b4", "name": "Clear", "parent": "back", "components": [ { "type": "Image", "color": [1, 1, 1, 0] } ] } ] })");
  t.engine->input().setScreenSize(540, 960);
  t.frame();
  std::vector<fb::UiDrawItem> items;
  t.ui().collectDrawItems(items);
  // An ASSERT, because the checks below index the items and must not run on a shorter list.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].image, &t.get<fb::Image>("BackImage"));
  EXPECT_EQ(items[1].text, &t.get<fb::Text>("BackLabel"));
  EXPECT_FLOAT_EQ(items[1].fontSize, 20.0f) << "reference pixels scaled to the screen";
  EXPECT_FLOAT_EQ(items[1].outlineWidth, 4.0f) << "the outline too";
  EXPECT_FLOAT_EQ(items[1].outlineColor.a, 0.8f);
  // The label is 200 by 60 around the canvas centre. At half scale that is 100 by 30 around 270,
  // 480, so its lower left corner is 220, 465.
  expectRect(items[1].rect, Rect{220, 465, 100, 30}, "label");
  EXPECT_EQ(items[2].image, &t.get<fb::Image>("FrontImage"));
}

// A sliced image's border reaches the renderer in screen pixels: picture pixels count as
// reference pixels, so the canvas scale (here a half) and the image's borderScale apply.
TEST(UiImage, ASlicedImageHandsItsBorderOnInScreenPixels) {
  Ui t;
  t.build(R"({ "objects": [
    { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
    { "id": "a", "name": "Plain", "parent": "c",
      "components": [ { "type": "RectTransform", "sizeDelta": [400, 80] }, { "type": "Image", "sprite": "Panel" } ] },
    { "id": "b", "name": "Sliced", "parent": "c",
      "components": [ { "type": "RectTransform", "sizeDelta": [400, 80] },
        { "type": "Image", "sprite": "Panel", "imageType": "Sliced", "preserveAspect": true } ] },
    { "id": "d", "name": "Given", "parent": "c",
      "components": [ { "type": "RectTransform", "sizeDelta": [400, 80] },
        { "type": "Image", "sprite": "Panel", "imageType": "Sliced", "border": [10, -1, 20, -1], "borderScale": 2 } ] },
    { "id": "e", "name": "Colour", "parent": "c",
      "components": [ { "type": "RectTransform", "sizeDelta": [400, 80] }, { "type": "Image", "imageType": "Sliced" } ] } ] })");
  t.engine->input().setScreenSize(540, 960);
  t.frame();
  std::vector<fb::UiDrawItem> items;
  t.ui().collectDrawItems(items);
  ASSERT_EQ(items.size(), 4u);
  // Taken from the picture table and not written as a number, so the test still holds if the
  // built-in panel's border changes. The checks below expect the same border on its four sides.
  const float own = t.ui().pictures().find("Panel")->border.x;
  ASSERT_GT(own, 0.0f) << "the built-in panel has a border of its own";
  EXPECT_EQ(items[0].slice, fb::Vec4(0.0f)) << "simple";
  EXPECT_EQ(items[1].slice, fb::Vec4(own * 0.5f));
  // The texture fractions divide the border by the picture's 128 pixels and leave the canvas scale
  // out: they say where to cut the picture, while slice says how large the cut pieces appear on
  // screen.
  EXPECT_EQ(items[1].sliceUv, fb::Vec4(own / 128.0f));
  // This image also sets preserveAspect, which must not shrink a sliced picture: 400 by 80 at half
  // scale stays a full 200 by 40.
  expectRect(items[1].rect, Rect{170, 460, 200, 40}, "a sliced picture fills its rectangle, whatever its shape");
  // A side of -1 takes the picture's own border. Canvas scale 0.5 times borderScale 2 is 1, so the
  // given 10 and 20 come out unchanged.
  EXPECT_EQ(items[2].slice, fb::Vec4(10.0f, own, 20.0f, own)) << "sides given in the data, the rest the picture's";
  EXPECT_EQ(items[2].sliceUv, fb::Vec4(10.0f / 128.0f, own / 128.0f, 20.0f / 128.0f, own / 128.0f));
  EXPECT_EQ(items[3].slice, fb::Vec4(0.0f)) << "no picture, nothing to slice";
}

// ---- buttons --------------------------------------------------------------------------

TEST(UiButton, PressAndReleaseOnItRunsItsActionsInTheFrameOfTheRelease) {
  Ui t;
  t.load("Menu");
  t.frame();
  const Vec2 at = t.centre("Play");
  EXPECT_NEAR(at.x, 540.0f, 0.01f);
  EXPECT_NEAR(at.y, 760.0f, 0.01f);
  // The pointer event goes in first and the next frame acts on it; the pressed state is therefore
  // checked after the frame.
  t.engine->input().pointerDown(at);
  t.frame();
  EXPECT_TRUE(t.get<fb::Button>("Play").isPressed());
  EXPECT_EQ(t.ui().pressedButton(), &t.get<fb::Button>("Play"));
  EXPECT_EQ(t.counter().clicks, 0) << "a press alone does nothing";
  t.frame();
  EXPECT_TRUE(t.get<fb::Button>("Play").isPressed()) << "held";
  t.engine->input().pointerUp(at);
  t.frame();
  EXPECT_EQ(t.counter().clicks, 1);
  // ClickCounter copies its count in onUpdate. Seeing 1 already in the release frame shows that
  // the action ran first; the other way round it would still hold 0.
  EXPECT_EQ(t.counter().clicksSeenByUpdate, 1) << "before the per-frame calls of the release frame";
  EXPECT_FALSE(t.get<fb::Button>("Play").isPressed());
  // One more frame with no new input shows that the click is not repeated.
  t.frame();
  EXPECT_EQ(t.counter().clicks, 1);
}

TEST(UiButton, OnlyAPressThatStartsAndEndsOnAButtonThatAcceptsPressesClicksIt) {
  struct Case {
    const char* name;
    // Runs after the button's centre has been read, so a change made here does not shift the point
    // that gets pressed.
    std::function<void(Ui&)> before;  // before the press
    Vec2 pressOffset, releaseOffset;  // from the button's centre
    // Runs between the press and the release, with one more frame after it so that the change has
    // taken effect before the finger lifts.
    std::function<void(Ui&)> whileHeld;
    int clicks;
  };
  auto nothing = [](Ui&) {};
  // The edge case presses at +149, +59 and releases at -149, -59, so the two points are opposite
  // corners of the button and need not be the same spot. The off point is 400 pixels above the
  // centre.
  const Vec2 on(0, 0), off(0, 400), edge(149, 59);
  const Case cases[] = {
      {"on it", nothing, on, on, nothing, 1},
      {"near its edge", nothing, edge, -edge, nothing, 1},
      {"released elsewhere", nothing, on, off, nothing, 0},
      {"pressed elsewhere, released on it", nothing, off, on, nothing, 0},
      {"not interactable", [](Ui& t) { t.get<fb::Button>("Play").interactable = false; }, on, on, nothing, 0},
      {"under a group that is not interactable", [](Ui& t) { t.get<fb::CanvasGroup>("Panel").interactable = false; },
       on, on, nothing, 0},
      {"under a group that blocks no raycasts", [](Ui& t) { t.get<fb::CanvasGroup>("Panel").blocksRaycasts = false; },
       on, on, nothing, 0},
      {"under a switched-off group that is not interactable",
       [](Ui& t) {
         // Panel would block the press by itself, as an earlier case shows. Switching the group
         // off has to cancel that, so this case expects a click.
         t.get<fb::CanvasGroup>("Panel").interactable = false;
         t.get<fb::CanvasGroup>("Panel").setEnabled(false);
       },
       on, on, nothing, 1},
      {"an invisible group still takes presses", [](Ui& t) { t.get<fb::CanvasGroup>("Panel").alpha = 0; }, on, on,
       nothing, 1},
      {"hidden", [](Ui& t) { t.expectObject("Play").setActive(false); }, on, on, nothing, 0},
      {"switched off", [](Ui& t) { t.get<fb::Button>("Play").setEnabled(false); }, on, on, nothing, 0},
      {"its picture lets the pointer through", [](Ui& t) { t.get<fb::Image>("Play").raycastTarget = false; }, on, on,
       nothing, 0},
      {"made not interactable while held", nothing, on, on,
       [](Ui& t) { t.get<fb::Button>("Play").interactable = false; }, 0},
      {"hidden and shown again while held", nothing, on, on,
       [](Ui& t) {
         // The frame in the middle lets the UI see the button hidden and drop the press. Without
         // it the panel would be back before any frame could notice.
         t.expectObject("Panel").setActive(false);
         t.frame();
         t.expectObject("Panel").setActive(true);
       },
       0},
      {"moved under the finger while held", nothing, on, on,
       [](Ui& t) { t.get<RectTransform>("Play").anchoredPosition = Vec2(0, 400); }, 0},
  };
  for (const Case& c : cases) {
    Ui t;
    t.load("Menu");
    t.frame();
    const Vec2 centre = t.centre("Play");
    c.before(t);
    t.engine->input().pointerDown(centre + c.pressOffset);
    t.frame();
    c.whileHeld(t);
    t.frame();
    // Aims from the centre read at the start. In the case that moves the button, this spot no
    // longer lies on it and the release misses.
    t.engine->input().pointerUp(centre + c.releaseOffset);
    t.frame();
    t.frame();
    EXPECT_EQ(t.counter().clicks, c.clicks) << c.name;
    // Whatever the outcome, no button may stay pressed after the finger has lifted.
    EXPECT_EQ(t.ui().pressedButton(), nullptr) << c.name;
  }
}

TEST(UiButton, TheTopmostButtonThatAcceptsPressesTakesIt) {
  const char* scene = R"({ "objects": [
    { "id": "low", "name": "Low", "components": [ { "type": "Canvas", "sortingOrder": 0 } ] },
    { "id": "a", "name": "A", "parent": "low",
      "components": [ { "type": "RectTransform" }, { "type": "Button", "onClick": [ { "target": { "ref": "m", "component": "ClickCounter" }, "method": "Count" } ] } ] },
    { "id": "high", "name": "High", "components": [ { "type": "Canvas", "sortingOrder": 1 } ] },
    { "id": "b", "name": "B", "parent": "high",
      "components": [ { "type": "RectTransform" }, { "type": "Button", "onClick": [ { "target": { "ref": "n", "component": "ClickCounter" }, "method": "Count" } ] } ] },
    { "id": "m", "name": "Menu", "components": [ { "type": "ClickCounter" } ] },
    { "id": "n", "name": "Other", "components": [ { "type": "ClickCounter" } ] } ] })";
  // With B accepting presses the upper canvas wins. With B not interactable the press must fall
  // through to A below, not be swallowed.
  for (const bool topAccepts : {true, false}) {
    Ui t;
    t.build(scene);
    t.get<fb::Button>("B").interactable = topAccepts;
    t.frame();
    // Both buttons have default placement at the centre of their canvases, so A's centre is also
    // B's.
    const Vec2 at = t.centre("A");
    t.engine->input().pointerDown(at);
    t.frame();
    t.engine->input().pointerUp(at);
    t.frame();
    EXPECT_EQ(t.get<ClickCounter>("Other").clicks, topAccepts ? 1 : 0);
    EXPECT_EQ(t.get<ClickCounter>("Menu").clicks, topAccepts ? 0 : 1);
  }
}

TEST(UiButton, ABrokenActionIsSkippedAndLoggedOnce) {
  Ui t;
  t.load("Menu");
  auto& button = t.get<fb::Button>("Play");
  // Built in code, this action does not go through the check made when a scene loads, so the
  // button has to cope with it at click time. It goes in front to show that a bad action does not
  // stop those after it.
  button.onClick.insert(button.onClick.begin(), fb::ButtonAction{&t.counter(), "Missing"});
  // An action with no target is skipped as well, but logs no error: the single message expected
  // below is about the missing method.
  button.onClick.push_back(fb::ButtonAction{nullptr, "Count"});
  testsupport::LogRecorder log(t.engine->log());
  button.click();
  // The second click shows both that the good action runs again, for a count of 2, and that the
  // error is not logged a second time.
  button.click();
  EXPECT_EQ(t.counter().clicks, 2) << "the good action still runs";
  const std::vector<std::string> errors = log.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Button \"Play\": onClick[0]: expected a registered method of ClickCounter, got \"Missing\"");
}

TEST(UiButton, ActionsThatNameNoStepAreRefusedWhenTheSceneLoads) {
  Ui t;
  // The return value is left alone because the load is meant to fail; the check is on the message,
  // which names the file and the exact place in it.
  t.engine->startWithScene("BadAction");
  EXPECT_EQ(t.engine->fatalError(),
            "data/scenes/BadAction.json: objects[1].components[1].onClick[1]: expected a registered method of "
            "ClickCounter, got \"Nope\"");
}

TEST(UiButton, ActionsPassTheirArgumentToTheMethod) {
  Ui t;
  t.build(R"({ "objects": [
    { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
    { "id": "b", "name": "Play", "parent": "c", "components": [ { "type": "RectTransform" }, { "type": "Button", "onClick": [
      { "target": { "ref": "m" }, "method": "Add", "argument": 3 },
      { "target": { "ref": "m" }, "method": "Scale", "argument": 2 },
      { "target": { "ref": "m" }, "method": "Say", "argument": "skin two" },
      { "target": { "ref": "m" }, "method": "Pick", "argument": { "ref": "c" } },
      { "target": { "ref": "m" }, "method": "Count", "argument": null } ] } ] },
    { "id": "m", "name": "Menu", "components": [ { "type": "ClickCounter" } ] } ] })");
  // Runs the actions directly, with no pointer and no frame, so only the passing of arguments is
  // under test.
  t.get<fb::Button>("Play").click();
  EXPECT_EQ(t.counter().clicks, 4) << "3 from Add, 1 from Count";
  EXPECT_FLOAT_EQ(t.counter().scale, 2.0f) << "a whole number serves a float";
  EXPECT_EQ(t.counter().said, "skin two");
  EXPECT_EQ(t.counter().picked, &t.expectObject("Canvas"));
  // A copy's object argument points into the copy, as every other reference does.
  fb::SceneObject* copy = t.engine->scene().instantiate(t.expectObject("Canvas"));
  const auto* copied = copy->child(0)->getComponent<fb::Button>();
  ASSERT_NE(copied, nullptr);
  // Entry 3 is the Pick action, whose argument is Canvas. Canvas is the root being copied, so in
  // the copy it must be the new root, not the original.
  EXPECT_EQ(copied->onClick[3].argument.object.get(), copy);
}

// actionProblem returns the message a bad action would give, and an empty string when the argument
// fits the method.
TEST(UiButton, AnArgumentThatDoesNotFitTheMethodIsNamed) {
  struct Case {
    const char* method;
    fb::MethodArgument argument;
    const char* problem;
  };
  // A whole number carries its value both as 2 and as 2.0f, which lets the same argument serve
  // Add, which takes an int, and Scale, which takes a float.
  fb::MethodArgument whole{fb::ArgumentKind::Int, 2, 2.0f, {}, {}};
  fb::MethodArgument text{fb::ArgumentKind::String, 0, 0.0f, "two", {}};
  // Its kind is Float, so Add must refuse it and not fall back on the 0 in its integer slot.
  fb::MethodArgument fraction{fb::ArgumentKind::Float, 0, 0.5f, {}, {}};
  const Case cases[] = {
      {"Add", {}, "expected an argument of Add of ClickCounter: a whole number"},
      {"Add", text, "expected an argument of Add of ClickCounter: a whole number"},
      {"Add", fraction, "expected an argument of Add of ClickCounter: a whole number"},
      {"Say", whole, "expected an argument of Say of ClickCounter: a string"},
      {"Pick", whole, "expected an argument of Pick of ClickCounter: a scene object, {\"ref\": \"ID\"}"},
      {"Count", whole, "Count of ClickCounter takes no argument"},
      {"Scale", whole, ""},
      {"Add", whole, ""},
  };
  Ui t;
  t.load("Menu");
  for (const Case& c : cases)
    EXPECT_EQ(fb::Button::actionProblem(fb::ButtonAction{&t.counter(), c.method, c.argument}), c.problem) << c.method;
  // A value that is no kind of argument at all is refused while the file is read.
  std::string error;
  auto data = fb::SceneData::parseText(R"({ "objects": [ { "id": "m", "components": [ { "type": "ClickCounter" } ] },
    { "id": "b", "components": [ { "type": "Button", "onClick": [ { "target": { "ref": "m" }, "method": "Add", "argument": true } ] } ] } ] })",
                                       "test.json", error);
  // The text is valid JSON and parses; the bad argument is found only when build reads the
  // component's fields.
  ASSERT_TRUE(data) << error;
  std::vector<fb::SceneObject*> roots;
  EXPECT_FALSE(data->build(t.e(), t.engine->startEmptyScene("Test"), roots, error));
  EXPECT_EQ(error,
            "test.json: objects[1].components[0].onClick[0].argument: expected a number, a string, {\"ref\": \"ID\"} "
            "or null");
}

// ---- scripted clicks ------------------------------------------------------------------

// Feeds a script to the engine as the headless runner does: a frame's input, then the frame.
struct ScriptRun {
  std::unique_ptr<fb::InputScript> script;
  std::string error;
  ScriptRun(const std::string& text) : script(fb::InputScript::fromText(text, "input.jsonl", error)) {}
  // The input is applied before the frame with the same index, so that frame already acts on it.
  // Returns false as soon as the script is absent or refuses a step, without running that frame,
  // and leaves the reason in error.
  bool frames(Ui& t, int count) {
    for (int i = 0; i < count; ++i) {
      if (!script || !script->apply(t.e(), t.engine->frameIndex(), error)) return false;
      t.frame();
    }
    return true;
  }
};

TEST(UiScript, AClickPressesTheNamedButton) {
  Ui t;
  t.load("Menu");
  ScriptRun run("{\"frame\": 2, \"click\": \"Play\"}\n");
  // Three frames run indices 0, 1 and 2, so this stops right after the press. The release belongs
  // to frame 3, which runs below.
  ASSERT_TRUE(run.frames(t, 3)) << run.error;
  EXPECT_TRUE(t.get<fb::Button>("Play").isPressed()) << "pressed on frame 2";
  EXPECT_EQ(t.counter().clicks, 0);
  ASSERT_TRUE(run.frames(t, 1)) << run.error;
  EXPECT_EQ(t.counter().clicks, 1) << "released, and clicked, on frame 3";
  EXPECT_TRUE(run.script->finished());
}

// Each click presses on its frame and releases on the next, so clicks on two frames in a
// row overlap: the second press is what ends the first.
TEST(UiScript, ClicksOnConsecutiveFramesAllLand) {
  Ui t;
  t.load("Menu");
  ScriptRun run(
      "{\"frame\": 1, \"click\": \"Play\"}\n{\"frame\": 2, \"click\": \"Play\"}\n"
      "{\"frame\": 3, \"click\": \"Play\"}\n");
  // The last click is pressed on frame 3 and released on frame 4. Six frames, 0 to 5, cover that
  // with one to spare, in which no further click may appear.
  ASSERT_TRUE(run.frames(t, 6)) << run.error;
  EXPECT_EQ(t.counter().clicks, 3);
}

TEST(UiScript, AClickOnAButtonThatCannotBePressedStopsTheRun) {
  struct Case {
    const char* name;
    std::function<void(Ui&)> setup;
  };
  const Case cases[] = {
      {"no such button", [](Ui& t) { t.expectObject("Play").setName("Other"); }},
      {"hidden", [](Ui& t) { t.expectObject("Panel").setActive(false); }},
      {"not interactable", [](Ui& t) { t.get<fb::Button>("Play").interactable = false; }},
      {"off the screen", [](Ui& t) { t.get<RectTransform>("Play").anchoredPosition = Vec2(2000, 0); }},
      {"covered by another button",
       [](Ui& t) {
         // The cover is added to the canvas after Panel's content, so it lies on top, and at 2000
         // by 2000 it hides the whole 1080 by 1920 screen. Its components are added before
         // bringToLife.
         fb::SceneObject& cover = t.engine->scene().createObject("Cover", &t.expectObject("Canvas"));
         cover.addComponent<RectTransform>()->sizeDelta = Vec2(2000, 2000);
         cover.addComponent<fb::Button>();
         t.engine->scene().bringToLife(cover);
       }},
  };
  for (const Case& c : cases) {
    Ui t;
    t.load("Menu");
    t.frame();
    c.setup(t);
    // Together with the frame before setup this uses up indices 0 and 1, so the script's first
    // frame is number 2, the very one its click names. The change has also been laid out by then.
    t.frame();
    // The leading empty line puts the click on the second line of the text, so the expected
    // "input.jsonl:2" shows that empty lines are counted too.
    ScriptRun run("\n{\"frame\": 2, \"click\": \"Play\"}\n");
    EXPECT_FALSE(run.frames(t, 3)) << c.name;
    EXPECT_EQ(run.error, "input.jsonl:2: no shown button \"Play\" accepts presses on frame 2") << c.name;
    EXPECT_EQ(t.counter().clicks, 0) << c.name;
  }
}

// ---- joystick -------------------------------------------------------------------------

TEST(UiJoystick, ADragInsideTheCircleGivesTheAxes) {
  // The stick is 400 wide, so its radius is 200 and an offset of 100 gives 0.5. The dead zone of
  // 0.1 does not rescale the rest of the range. An offset of 10, 10 is about 14 long, or 0.07 of
  // the radius, and gives zero.
  Ui t;
  t.build(R"({ "objects": [
    { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
    { "id": "j", "name": "Stick", "parent": "c",
      "components": [ { "type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [400, 400] },
                      { "type": "Joystick", "deadZone": 0.1, "handle": { "ref": "k" } } ] },
    { "id": "k", "name": "Knob", "parent": "j", "components": [ { "type": "RectTransform", "sizeDelta": [100, 100] } ] } ] })");
  t.frame();
  auto& stick = t.get<fb::Joystick>("Stick");
  const Vec2 centre = t.centre("Stick");
  struct Step {
    Vec2 offset;
    Vec2 axes;
  };
  const Step steps[] = {
      {{0, 0}, {0, 0}},
      {{100, 0}, {0.5f, 0}},
      {{0, -200}, {0, -1}},
      {{10, 10}, {0, 0}},  // inside the dead zone
      {{600, 0}, {1, 0}},  // beyond the rim: full deflection, never more
      {{300, 300}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
  };
  // Only a press on the stick takes hold of it, so the finger goes down at the centre once and the
  // steps then move it without lifting.
  t.engine->input().pointerDown(centre);
  t.frame();
  EXPECT_TRUE(stick.isHeld());
  for (const Step& s : steps) {
    t.engine->input().pointerMove(centre + s.offset);
    t.frame();
    EXPECT_NEAR(stick.horizontal(), s.axes.x, 1e-5f) << s.offset.x << "," << s.offset.y;
    EXPECT_NEAR(stick.vertical(), s.axes.y, 1e-5f) << s.offset.x << "," << s.offset.y;
  }
  t.engine->input().pointerMove(centre + Vec2(100, 0));
  t.frame();
  EXPECT_NEAR(t.centre("Knob").x, centre.x + 100.0f, 0.01f) << "the knob follows the finger";
  t.engine->input().pointerUp();
  t.frame();
  EXPECT_FALSE(stick.isHeld());
  // Letting go returns the axes to zero and the knob to the middle; the last deflection must not
  // linger.
  EXPECT_EQ(stick.direction(), Vec2(0, 0));
  EXPECT_NEAR(t.centre("Knob").x, centre.x, 0.01f);
  // A press that does not land on the stick does not take it.
  t.engine->input().pointerDown(centre + Vec2(0, 500));
  t.frame();
  // The finger slides onto the stick after going down 500 pixels above its centre. Since the hold
  // is decided at the press, this movement must have no effect.
  t.engine->input().pointerMove(centre + Vec2(100, 0));
  t.frame();
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.direction(), Vec2(0, 0));
}

TEST(UiJoystick, HidingTheStickLetsGo) {
  Ui t;
  t.build(R"({ "objects": [
    { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
    { "id": "j", "name": "Stick", "parent": "c", "components": [ { "type": "RectTransform" }, { "type": "Joystick" } ] } ] })");
  t.frame();
  const Vec2 centre = t.centre("Stick");
  // The stick has the default 100 pixel size and so a radius of 50, which makes an offset of 25 a
  // deflection of 0.5.
  t.engine->input().pointerDown(centre + Vec2(25, 0));
  t.frame();
  EXPECT_NEAR(t.get<fb::Joystick>("Stick").horizontal(), 0.5f, 1e-5f);
  t.expectObject("Stick").setActive(false);
  // Read before another frame runs: a hidden stick must report zero at once, or a player would
  // keep moving for a frame. The UI system's own record of the held stick is checked after the
  // next frame.
  EXPECT_EQ(t.get<fb::Joystick>("Stick").direction(), Vec2(0, 0));
  t.frame();
  EXPECT_EQ(t.ui().heldJoystick(), nullptr);
}

}  // namespace
