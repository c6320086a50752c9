/*
 * Plays the level-complete screen as a chain of timed routines started together when it is shown.
 * The message comes up first, the coin display after 0.5 s and the button after 1 s. The coin
 * display's step starts SpreadCoins, which starts UpdateCoinText, and that one finally makes the
 * button usable. With coins to count this happens about 2.6 s after the show (0.5 + 0.2 + 1.9);
 * with none it happens at 0.5 s, before the button's own step shows it.
 */
#include "core/LevelCompletePanel.h"

#include <string>

#include "core/GameManager.h"
#include "core/ProgressionStatus.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/CoinManager.h"
#include "progress/LevelManager.h"
#include "rewards/SpreadCollectable.h"

void LevelCompletePanel::onShow() {
  GameManager* game = GameManager::Instance();
  const int level = game && game->levelManager ? game->levelManager->GetLevel() : 1;
  // The wallet already holds the level's pick-ups; the count-up adds them a second time.
  if (fb::Text* t = totalCoinText.get()) t->text = std::to_string(TotalCoin());
  if (fb::Text* t = levelCoinText.get()) t->setKey("complete.coins", {{"count", std::to_string(LevelCoin())}});
  // Reported before the save, so it names the level just completed.
  engine().analytics().progressionEvent(ProgressionStatus::Complete, engine().version(), std::to_string(level),
                                        LevelCoin());
  startRoutine(WaitAndEnable(0, levelCompleteText));
  startRoutine(WaitAndEnable(0.5f, levelCollectable));
  startRoutine(WaitAndEnable(1, replayButton));
  // At once: closing the game on this screen must not lose the level.
  if (game && game->levelManager) game->levelManager->SaveLevel();
}

void LevelCompletePanel::Replay() {
  if (GameManager* game = GameManager::Instance()) game->SetState(GameState::Replay);
}

fb::Routine LevelCompletePanel::WaitAndEnable(float time, fb::Ref<fb::SceneObject> target) {
  co_await fb::Wait{time};
  fb::SceneObject* o = target.get();
  if (!o) co_return;
  // All three timed objects share this routine; only the coin display goes on to the steps below.
  if (o != levelCollectable.get()) {
    o->setActive(true);
    co_return;
  }
  // Nothing to count in: the display stays hidden and the player may go on at once.
  if (LevelCoin() <= 0) {
    EnableReplayButton();
    co_return;
  }
  o->setActive(true);
  startRoutine(SpreadCoins());
}

fb::Routine LevelCompletePanel::SpreadCoins() {
  co_await fb::Wait{0.2f};
  if (SpreadCollectable* spread = spreadCollectable.get()) spread->Spawn();
  startRoutine(UpdateCoinText());
}

fb::Routine LevelCompletePanel::UpdateCoinText() {
  co_await fb::Wait{1.9f};
  GameManager* game = GameManager::Instance();
  // The wallet is updated before its total is read again, so the label shows the figure after the
  // change. The level's coins are asked for now, not carried over from the show.
  if (game && game->coinManager) game->coinManager->UpdateCoin(LevelCoin());
  if (fb::Text* t = totalCoinText.get()) t->text = std::to_string(TotalCoin());
  EnableReplayButton();
}

void LevelCompletePanel::EnableReplayButton() {
  fb::SceneObject* o = replayButton.get();
  if (!o) return;
  // Only the press is enabled here; the object itself is shown by its own WaitAndEnable step, so
  // the two may come in either order.
  if (fb::Button* b = o->getComponent<fb::Button>()) b->interactable = true;
}

int LevelCompletePanel::LevelCoin() const {
  GameManager* game = GameManager::Instance();
  // A missing coin manager counts as no coins, which takes the short path in WaitAndEnable and
  // still enables the button.
  return game && game->coinManager ? game->coinManager->LevelCoin() : 0;
}

int LevelCompletePanel::TotalCoin() const {
  GameManager* game = GameManager::Instance();
  return game && game->coinManager ? game->coinManager->GetTotalCoin() : 0;
}

void LevelCompletePanel::describe(fb::TypeBuilder<LevelCompletePanel>& type) {
  type.name("LevelCompletePanel")
      .field("levelCompleteText", &LevelCompletePanel::levelCompleteText)
      .field("replayButton", &LevelCompletePanel::replayButton)
      .field("levelCollectable", &LevelCompletePanel::levelCollectable)
      .field("totalCoinText", &LevelCompletePanel::totalCoinText)
      .field("levelCoinText", &LevelCompletePanel::levelCoinText)
      .field("spreadCollectable", &LevelCompletePanel::spreadCollectable)
      .method("Replay", &LevelCompletePanel::Replay);
}
