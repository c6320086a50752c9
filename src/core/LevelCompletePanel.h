#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
class Text;
}  // namespace fb
class SpreadCollectable;

// The screen after the finish: reports the level, saves the progress at once, sends the
// level's coins flying into the wallet and counts them in; only then may the player go on.
class LevelCompletePanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<LevelCompletePanel>& type);
  fb::Ref<fb::SceneObject> levelCompleteText;  // the level-complete message, hidden until shown
  // Carries the button that leads on; the scene gives it not interactable.
  fb::Ref<fb::SceneObject> replayButton;
  fb::Ref<fb::SceneObject> levelCollectable;     // the coin reward display, hidden until shown
  fb::Ref<fb::Text> totalCoinText;               // shows the wallet total
  fb::Ref<fb::Text> levelCoinText;               // shows the level's coins, as "+" and the count
  fb::Ref<SpreadCollectable> spreadCollectable;  // sends the level's coins flying to the wallet

  // The next-level button's action: the scene reloads, and opens on the HUD.
  void Replay();

  void onShow() override;

 private:
  fb::Routine WaitAndEnable(float time, fb::Ref<fb::SceneObject> target);
  fb::Routine SpreadCoins();
  fb::Routine UpdateCoinText();
  void EnableReplayButton();
  int LevelCoin() const;
  int TotalCoin() const;
};
