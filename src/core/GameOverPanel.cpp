/*
 * Reveals the message and the retry button one after the other when the panel is shown, and
 * reports the failed run at once, without waiting for either. Retry goes through GameManager,
 * whose Replay state reloads the scene instead of being stored.
 */
#include "core/GameOverPanel.h"

#include <string>

#include "core/GameManager.h"
#include "core/ProgressionStatus.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"
#include "progress/CoinManager.h"
#include "progress/LevelManager.h"

void GameOverPanel::onShow() {
  // Both routines run side by side, so the button comes about one second after the panel is shown,
  // not one second after the message.
  startRoutine(WaitAndEnable(0, TryAgainText));
  startRoutine(WaitAndEnable(1, replayButton));

  GameManager* game = GameManager::Instance();
  // Without a game manager or its level manager, the failure is still reported, as level 1; the
  // coins likewise fall back to 0.
  const int level = game && game->levelManager ? game->levelManager->GetLevel() : 1;
  const int coins = game && game->coinManager ? game->coinManager->LevelCoin() : 0;
  engine().analytics().progressionEvent(ProgressionStatus::Fail, engine().version(), std::to_string(level), coins);
}

void GameOverPanel::Replay() {
  if (GameManager* game = GameManager::Instance()) game->SetState(GameState::Replay);
}

fb::Routine GameOverPanel::WaitAndEnable(float time, fb::Ref<fb::SceneObject> target) {
  co_await fb::Wait{time};
  // Looked up only after the wait, since the object may have gone in the meantime.
  if (fb::SceneObject* o = target.get()) o->setActive(true);
}

void GameOverPanel::describe(fb::TypeBuilder<GameOverPanel>& type) {
  type.name("GameOverPanel")
      .field("TryAgainText", &GameOverPanel::TryAgainText)
      .field("replayButton", &GameOverPanel::replayButton)
      .method("Replay", &GameOverPanel::Replay);
}
