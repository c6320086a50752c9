// Every screen of the shipped game on every phone shape: each panel and HUD state, reached
// as a player reaches it, laid out on portrait phones from 9:16 to 9:22 and on a 3:4 tablet.
// Nothing drawn may lie off the screen, no two buttons a finger can reach may overlap, and
// every text must fit its box as the renderer sets it (wrapped at the box's width).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/HomePanel.h"
#include "core/PauseMenu.h"
#include "core/SettingsPanel.h"
#include "core/ShopPanel.h"
#include "platform/object/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "progress/LevelManager.h"
#include "rewards/ChestGate.h"
#include "rewards/ChestPanel.h"
#include "support/EngineHarness.h"

namespace {

struct Aspect {
  const char* name;
  int width;
  int height;
};

// Phones from the old 9:16 to the tallest 9:22, and a 3:4 tablet.
const Aspect kAspects[] = {{"9x16", 1080, 1920}, {"9x19_5", 1080, 2340}, {"9x20", 1080, 2400},
                           {"9x21", 1080, 2520}, {"9x22", 1080, 2640},   {"3x4", 1536, 2048}};

using Harness = testsupport::EngineHarness;

void toTitle(Harness& h) { h.runFor(1.0); }

void toSettings(Harness& h) {
  toTitle(h);
  h.expectComponent<SettingsPanel>("SettingsPanel").Open();
  h.runFor(0.5);
}

void toShop(Harness& h, OutfitKind kind) {
  toTitle(h);
  ShopPanel& shop = h.expectComponent<ShopPanel>("ShopPanel");
  shop.Open();
  h.runFor(0.6);
  shop.ShowKind(kind);
  h.frames(2);
}

// The HUD before the first touch: the hint is up.
void toHud(Harness& h) {
  toTitle(h);
  h.expectComponent<HomePanel>("HomePanel").Play();
  h.runFor(1.3);
}

// A run with the gauge drained: the lock-out warning is up.
void toRecharging(Harness& h) {
  toHud(h);
  h.e().input().pointerDown(fb::Vec2(0.5f * h.e().config().screenWidth, 0.5f * h.e().config().screenHeight));
  h.frames(3);
  h.game().player->shoot_bal = 2 * Player::kGaugeStep;
  h.e().input().pointerUp();
  h.frames(4);
}

void toPause(Harness& h) {
  toRecharging(h);
  h.e().scene().findComponent<PauseMenu>()->Pause();
  h.frames(2);
}

void toGameOver(Harness& h) {
  toRecharging(h);
  GameManager& game = h.game();
  game.SetState(GameState::GameOver);
  game.panelManager->ChangeState(Panels::HUDPanel, false, 0);
  game.panelManager->ChangeState(Panels::GameOverPanel, true, 0);
  h.runFor(1.5);
}

// Over the finish line with coins to count; the count-up done.
void toLevelComplete(Harness& h) {
  toRecharging(h);
  h.game().coinManager->UpdateCoin(12);
  h.game().player->object().setPosition(h.game().target->position());
  ASSERT_GE(h.timeWhen([&] { return h.shown("LevelCompletePanel"); }, 10), 0);
  h.runFor(3.0);
}

// A bonus level's run: the badge under the level bar.
void toBonusHud(Harness& h) {
  toHud(h);
  ASSERT_TRUE(h.game().levelManager->IsBonusLevel());
  ASSERT_TRUE(h.shown("BonusBadge"));
}

void toChestRoom(Harness& h) {
  toBonusHud(h);
  h.e().scene().findComponent<ChestGate>()->OpenChestRoom();
  ASSERT_GE(h.timeWhen([&] { return h.shown("ChestPanel"); }, 5), 0);
  h.runFor(0.5);
}

// Every key spent: the prizes shown and the offer of more keys up.
void toChestRoomOutOfKeys(Harness& h) {
  toChestRoom(h);
  ChestPanel& room = h.expectComponent<ChestPanel>("ChestPanel");
  for (int i = 0; i < 3; ++i) {
    room.ChooseChest(i * 4);
    h.runFor(0.6);
  }
  h.runFor(2.6);
  ASSERT_TRUE(h.shown("AdditionalKeyButton") && h.shown("NoThanksButton"));
}

struct ScreenCase {
  const char* name;
  void (*reach)(Harness&);
  int session;  // 3 plays a bonus level
};

const ScreenCase kScreens[] = {
    {"Title", toTitle, 0},
    {"Settings", toSettings, 0},
    {"ShopBody", [](Harness& h) { toShop(h, OutfitKind::Body); }, 0},
    {"ShopHats", [](Harness& h) { toShop(h, OutfitKind::Headwear); }, 0},
    {"ShopBeams", [](Harness& h) { toShop(h, OutfitKind::Beam); }, 0},
    {"Hud", toHud, 0},
    {"HudRecharging", toRecharging, 0},
    {"Pause", toPause, 0},
    {"GameOver", toGameOver, 0},
    {"LevelComplete", toLevelComplete, 0},
    {"BonusHud", toBonusHud, 3},
    {"ChestRoom", toChestRoom, 3},
    {"ChestRoomOutOfKeys", toChestRoomOutOfKeys, 3},
};

struct Case {
  ScreenCase screen;
  Aspect aspect;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const ScreenCase& s : kScreens)
    for (const Aspect& a : kAspects) cases.push_back({s, a});
  return cases;
}

std::string str(const fb::RectTransform::Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << ", " << r.y << " .. " << r.x + r.width << ", " << r.y + r.height << "]";
  return out.str();
}

bool overlaps(const fb::RectTransform::Rect& a, const fb::RectTransform::Rect& b) {
  constexpr float kTouch = 0.5f;  // neighbours that share an edge do not overlap
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
         b.y + kTouch < a.y + a.height;
}

bool isAncestor(const fb::SceneObject& maybeAncestor, const fb::SceneObject& o) {
  for (const fb::SceneObject* p = o.parent(); p; p = p->parent())
    if (p == &maybeAncestor) return true;
  return false;
}

std::string pathOf(const fb::SceneObject& o) {
  std::string path = o.name();
  for (const fb::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

class ScreenFit : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    font_ = std::make_unique<fb::FontAtlas>();
    const std::string path =
        (std::filesystem::path(FROSTBEAM_BINARY).parent_path() / "data" / "fonts" / "DejaVuSans.ttf").string();
    std::string error;
    if (!font_->load(path, error)) ADD_FAILURE() << error;
  }
  static void TearDownTestSuite() { font_.reset(); }

  static testsupport::HarnessOptions options(const Aspect& aspect) {
    testsupport::HarnessOptions o;
    o.screenWidth = aspect.width;
    o.screenHeight = aspect.height;
    return o;
  }

  static std::unique_ptr<fb::FontAtlas> font_;
  Harness h{options(GetParam().aspect)};
};

std::unique_ptr<fb::FontAtlas> ScreenFit::font_;

TEST_P(ScreenFit, EverythingOnScreenNoButtonsOverlapAndEveryTextFitsItsBox) {
  const Case& c = GetParam();
  if (c.screen.session > 0) h.store({{"Session", c.screen.session}});
  ASSERT_TRUE(h.startGame()) << h.e().fatalError();
  c.screen.reach(h);
  if (HasFatalFailure()) return;

  const float width = static_cast<float>(c.aspect.width);
  const float height = static_cast<float>(c.aspect.height);
  constexpr float kSlack = 0.5f;
  std::vector<fb::UiDrawItem> items;
  h.e().system<fb::UiSystem>()->collectDrawItems(items);
  std::vector<const fb::Button*> buttons;  // in the order they are drawn
  fb::TextLayout layout;
  int drawn = 0;
  for (const fb::UiDrawItem& item : items) {
    if (item.color.a < 0.02f) continue;
    const fb::SceneObject& o = item.image ? item.image->object() : item.text->object();
    // Soft light that spills off the screen on purpose; the coins of a payout fly off it.
    if (o.name() == "Glow" || o.name() == "FlyingCoin") continue;
    ++drawn;
    const fb::RectTransform::Rect& r = item.rect;
    EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack &&
                r.y + r.height <= height + kSlack)
        << pathOf(o) << " " << str(r) << " lies off the " << width << "x" << height << " screen";
    if (item.image) {
      const fb::Button* b = o.getComponent<fb::Button>();
      if (b && b->isActiveAndEnabled()) buttons.push_back(b);
    }
    if (item.text && !item.text->text.empty() && font_->loaded()) {
      const glm::vec2 size = layout.measure(*font_, item.text->text, item.fontSize, r.width);
      EXPECT_TRUE(size.x <= r.width + 1.0f && size.y <= r.height + 1.0f)
          << pathOf(o) << " \"" << item.text->text << "\" needs " << size.x << "x" << size.y << " but its box is "
          << r.width << "x" << r.height;
    }
  }
  EXPECT_GT(drawn, 3) << "the screen shows something";

  // A press lands on the last drawn button under the finger; a backdrop that takes every
  // press on the screen (a modal panel) hides whatever was drawn before it.
  size_t firstReachable = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const fb::RectTransform::Rect r = fb::RectTransform::screenRectOf(buttons[i]->object());
    if (r.x <= kSlack && r.y <= kSlack && r.x + r.width >= width - kSlack && r.y + r.height >= height - kSlack)
      firstReachable = i;
  }
  for (size_t i = firstReachable; i < buttons.size(); ++i) {
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const fb::SceneObject& a = buttons[i]->object();
      const fb::SceneObject& b = buttons[j]->object();
      // A card that swallows presses on itself holds its buttons.
      if (isAncestor(a, b) || isAncestor(b, a)) continue;
      const fb::RectTransform::Rect ra = fb::RectTransform::screenRectOf(a);
      const fb::RectTransform::Rect rb = fb::RectTransform::screenRectOf(b);
      EXPECT_FALSE(overlaps(ra, rb)) << pathOf(a) << " " << str(ra) << " overlaps " << pathOf(b) << " " << str(rb);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenFit, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.screen.name) + "_" + param.param.aspect.name;
                         });

}  // namespace
