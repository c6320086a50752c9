/*
 * Opens and closes overlays in a small scene and checks that an OverlayStack hides what each one
 * covers and later puts it back as it was found. Both overlays cover the gauge, so what the second
 * finds depends on the first, and the order of opening and closing matters. The last test takes
 * panels the stack does not list or did not open.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/OverlayStack.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineHarness.h"

namespace {

// Two overlays over a screen that fades (it has a CanvasGroup), a gauge that is hidden when
// covered and a bar that the scene already hides.
constexpr const char* kScene = R"({ "objects": [
  { "id": "stack", "name": "Stack", "components": [
    { "type": "OverlayStack", "overlays": [
      { "panel": { "ref": "a" }, "covers": [ { "ref": "screen" }, { "ref": "gauge" }, { "ref": "bar" } ] },
      { "panel": { "ref": "b" }, "covers": [ { "ref": "gauge" } ] } ] } ] },
  { "id": "screen", "name": "Screen", "components": [
    { "type": "CanvasGroup", "alpha": 0.8, "interactable": true, "blocksRaycasts": false } ] },
  { "id": "gauge", "name": "Gauge" },
  { "id": "bar", "name": "Bar", "active": false },
  { "id": "a", "name": "A", "active": false },
  { "id": "b", "name": "B", "active": false },
  { "id": "loose", "name": "Loose", "active": false } ] })";

// Loads the scene afresh for each test, so panels and alpha changed by one test do not reach the
// next.
class OverlayStackTest : public ::testing::Test, public testsupport::EngineHarness {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadSceneText(kScene, "test.json", "Test"));
    frames(1);
  }
  OverlayStack& stack() { return expectComponent<OverlayStack>("Stack"); }
  fb::SceneObject& at(const char* name) { return expectObject(name); }
  const fb::CanvasGroup& group() { return expectComponent<fb::CanvasGroup>("Screen"); }
};

TEST_F(OverlayStackTest, WhatAnOverlayCoversComesBackAsItWasFound) {
  stack().Open(at("A"));
  EXPECT_TRUE(shown("A"));
  EXPECT_TRUE(shown("Screen")) << "a screen with a group only fades, so its own routines go on";
  EXPECT_EQ(group().alpha, 0.0f);
  EXPECT_FALSE(group().interactable);
  EXPECT_FALSE(shown("Gauge"));
  stack().Open(at("A"));  // open already: nothing is covered a second time
  frames(3);
  // Had the second Open recorded again, it would have found alpha 0 and a hidden gauge, and this
  // call would bring those back.
  stack().Close(at("A"));
  EXPECT_FALSE(shown("A"));
  EXPECT_EQ(group().alpha, 0.8f);
  EXPECT_TRUE(group().interactable);
  EXPECT_FALSE(group().blocksRaycasts);
  EXPECT_TRUE(shown("Gauge"));
  EXPECT_FALSE(shown("Bar")) << "hidden before the overlay opened, so it stays hidden";
}

TEST_F(OverlayStackTest, ClosingAnOverlayClosesEveryOverlayOpenedAfterIt) {
  stack().Open(at("A"));
  stack().Open(at("B"));
  EXPECT_TRUE(stack().IsOpen(at("A")));
  EXPECT_TRUE(stack().IsOpen(at("B")));
  // The result must be that of undoing B first: B leaves the gauge hidden, as it found it, then A
  // shows it. The other way round it would end hidden.
  stack().Close(at("A"));
  EXPECT_FALSE(shown("A"));
  EXPECT_FALSE(shown("B"));
  EXPECT_FALSE(stack().IsOpen(at("B")));
  EXPECT_TRUE(shown("Gauge")) << "B found the gauge hidden by A; closing both brings it back";
  EXPECT_EQ(group().alpha, 0.8f);
}

TEST_F(OverlayStackTest, PanelsOutsideTheStackOrNotOpenedByItCoverNothing) {
  stack().Open(at("Loose"));
  EXPECT_FALSE(shown("Loose"));
  EXPECT_FALSE(stack().IsOpen(at("Loose")));
  // Shown by other means: closing it only hides it, and brings back nothing it never covered.
  at("B").setActive(true);
  // B lists the gauge among its covers, so a Close that showed them without having hidden them
  // would fail below.
  at("Gauge").setActive(false);
  stack().Close(at("B"));
  EXPECT_FALSE(shown("B"));
  EXPECT_FALSE(shown("Gauge"));
  EXPECT_EQ(group().alpha, 0.8f);
}

}  // namespace
