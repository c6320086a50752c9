// Skins: the selection reset at load, restyling on every change, and elements that have
// gone.

#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SkinManager.h"

namespace {

using screens_test::ScreensFixture;

struct Look {
  std::string sprite;
  fb::Vec2 size;
};

Look lookOf(ScreensFixture& f, const std::string& name) {
  fb::Image* image = f.component<fb::Image>(name);
  fb::RectTransform* rt = f.component<fb::RectTransform>(name);
  if (!image || !rt) return {"<missing>", fb::Vec2(0.0f)};
  return {image->sprite, rt->sizeDelta};
}

// Shows the play button and the HUD, so that every styled element of the fixture is live.
void showStyledElements(ScreensFixture& f) {
  ASSERT_GE(f.timeWhen([&] { return f.shown("PlayButton"); }, 2), 0);
  f.game().panelManager->ChangeState(Panels::HUDPanel, true, 0);
  f.frames(2);
  ASSERT_TRUE(f.shown("HudCoinIcon"));
}

TEST(SkinManager, EveryLoadStartsOnTheFirstSkin) {
  ScreensFixture f;
  // 2 names no skin of the fixture's two: left standing, nothing could be styled.
  f.e().settings().setInt("SkinIndex", 2);
  ASSERT_GE(f.openGame(), 0);
  EXPECT_EQ(f.e().settings().getInt("SkinIndex", -1), 0);
  ASSERT_NE(SkinManager::Instance(), nullptr);
  ASSERT_NE(SkinManager::Instance()->SelectedSkin(), nullptr);
  EXPECT_EQ(SkinManager::Instance()->SelectedSkin()->skinName, "Frost");

  showStyledElements(f);
  const Look play = lookOf(f, "PlayButton");
  EXPECT_EQ(play.sprite, "Panel");
  EXPECT_EQ(play.size, fb::Vec2(400, 150)) << "the size the scene gave it, not the picture's";
  EXPECT_EQ(f.component<fb::Text>("PlayLabel")->color, fb::Color(1, 1, 1, 1));
  const Look coin = lookOf(f, "HudCoinIcon");
  EXPECT_EQ(coin.sprite, "Coin");
  EXPECT_EQ(coin.size, fb::Vec2(64, 64));
}

TEST(SkinManager, ChangeSkinStoresAndRestylesEveryLiveElementAtOnce) {
  ScreensFixture f;
  ASSERT_GE(f.openGame(), 0);
  showStyledElements(f);

  SkinManager::Instance()->ChangeSkin(1);
  EXPECT_EQ(f.e().settings().getInt("SkinIndex", -1), 1);
  const Look play = lookOf(f, "PlayButton");
  EXPECT_EQ(play.sprite, "Key");
  EXPECT_EQ(play.size, fb::Vec2(400, 150));
  EXPECT_EQ(f.component<fb::Text>("PlayLabel")->color, fb::Color(1, 0.5f, 0, 1));
  const Look coin = lookOf(f, "HudCoinIcon");
  EXPECT_EQ(coin.sprite, "Chest");
  EXPECT_EQ(coin.size, fb::Vec2(64, 64));
}

TEST(SkinManager, GoneElementsAreLeftOutAndASecondManagerRemovesItself) {
  ScreensFixture f;
  ASSERT_GE(f.openGame(), 0);
  showStyledElements(f);
  SkinManager* first = SkinManager::Instance();

  const size_t before = SkinManager::OnChange.subscriberCount();
  f.e().scene().destroy(*f.object("PlayLabel"));
  f.frames(1);
  EXPECT_EQ(SkinManager::OnChange.subscriberCount(), before - 1);
  first->ChangeSkin(1);  // must not reach the label that has gone
  EXPECT_EQ(lookOf(f, "PlayButton").sprite, "Key");

  fb::SceneObject& extra = f.e().scene().createObject("ExtraSkins");
  extra.addComponent<SkinManager>();
  f.e().scene().bringToLife(extra);
  f.frames(1);
  EXPECT_EQ(SkinManager::Instance(), first);
  EXPECT_EQ(f.e().scene().find("ExtraSkins", true), nullptr);

  // The next scene's manager takes over from the one that went with the old scene.
  f.game().SetState(GameState::Replay);
  f.frames(1);
  ASSERT_NE(SkinManager::Instance(), nullptr);
  EXPECT_EQ(f.e().settings().getInt("SkinIndex", -1), 0);
  EXPECT_EQ(SkinManager::Instance()->SelectedSkin()->skinName, "Frost");
}

}  // namespace
