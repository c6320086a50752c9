/*
 * Drives the in-play screen from being shown to the first touch of the run. Showing it subscribes
 * to the wallet's change event, raises LevelStart, fills the labels and reports the level to
 * analytics. From then on each frame looks for a held finger; the first one that no button took
 * moves the game to Play and calls the finger controller's GetDistanceMove. The subscription token
 * is the state that the show, hide and destroy steps share.
 */
#include "core/HUDPanel.h"

#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/ProgressionStatus.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/ControllerFollowFinger.h"
#include "progress/CoinManager.h"
#include "progress/LevelManager.h"

fb::Event<> HUDPanel::LevelStart;

void HUDPanel::onShow() {
  // The one token field can hold a single subscription, so an old one is dropped before a new
  // token overwrites it.
  Unsubscribe();
  coinSubscription = CoinManager::UpdateCoinText.subscribe([this] { UpdateCoinText(); }, this);
  LevelStart.raise();
  UpdateCoinText();

  GameManager* game = GameManager::Instance();
  const LevelManager* levels = game ? game->levelManager.get() : nullptr;
  // Without a level manager the panel shows 1 and 2 and reports level 1.
  const int level = levels ? levels->GetLevel() : 1;
  if (fb::Text* t = currentLevelText.get()) t->text = std::to_string(level);
  if (fb::Text* t = nextLevelText.get()) t->text = std::to_string(levels ? levels->GetNextLevel() : 2);
  if (fb::SceneObject* badge = bonusBadge.get()) badge->setActive(levels && levels->IsBonusLevel());
  engine().analytics().progressionEvent(ProgressionStatus::Start, engine().version(), std::to_string(level),
                                        std::nullopt);
}

void HUDPanel::onUpdate() {
  // Held, not pressed: a finger already down when the panel appears starts the run too.
  if (!engine().input().held() || hideTip) return;
  // A press that a button took (the pause button) is not a touch on the level.
  if (fb::Button::pressedNow(scene())) return;
  hideTip = true;
  GameManager* game = GameManager::Instance();
  if (!game) return;
  // On the first level the tip stays up for the whole run.
  const int level = game->levelManager ? game->levelManager->GetLevel() : 1;
  if (level != 1) {
    if (fb::SceneObject* t = tip.get()) t->setActive(false);
  }
  game->SetState(GameState::Play);
  if (ControllerFollowFinger* horder = game->horder.get()) horder->GetDistanceMove();
}

void HUDPanel::onHide() { Unsubscribe(); }

void HUDPanel::onDestroy() { Unsubscribe(); }

void HUDPanel::UpdateCoinText() {
  GameManager* game = GameManager::Instance();
  fb::Text* label = coinText.get();
  if (!label || !game || !game->coinManager) return;
  label->text = std::to_string(game->coinManager->GetTotalCoin());
}

void HUDPanel::Unsubscribe() {
  // Zero means no subscription, so a destruction that follows a hide finds nothing left to do
  // here.
  if (coinSubscription == 0) return;
  CoinManager::UpdateCoinText.unsubscribe(coinSubscription);
  coinSubscription = 0;
}

void HUDPanel::describe(fb::TypeBuilder<HUDPanel>& type) {
  type.name("HUDPanel")
      .field("coinText", &HUDPanel::coinText)
      .field("currentLevelText", &HUDPanel::currentLevelText)
      .field("nextLevelText", &HUDPanel::nextLevelText)
      .field("tip", &HUDPanel::tip)
      .field("bonusBadge", &HUDPanel::bonusBadge);
}
