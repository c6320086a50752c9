#pragma once
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
class Text;
}  // namespace fb

// The in-play screen: the wallet, the current and next level, the tip. Being shown
// announces the level (to the game and to analytics); the first touch starts the run.
class HUDPanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<HUDPanel>& type);
  // Raised each time the panel is shown, before its texts are filled in. Process-wide: its
  // subscribers outlive scene reloads.
  static fb::Event<> LevelStart;

  fb::Ref<fb::Text> coinText;          // shows the wallet total
  fb::Ref<fb::Text> currentLevelText;  // shows the level number being played
  fb::Ref<fb::Text> nextLevelText;     // shows the level number after it
  fb::Ref<fb::SceneObject> tip;        // the hint over the level; stays only on level 1
  // Optional: shown while the level is a bonus level, hidden on the others, so the player
  // knows the run leads to the chest room rather than counting as progress.
  fb::Ref<fb::SceneObject> bonusBadge;

  void onShow() override;
  void onUpdate() override;
  void onHide() override;
  void onDestroy() override;

 private:
  void UpdateCoinText();
  void Unsubscribe();

  // Set at the first touch; never cleared, so the run starts once per scene.
  bool hideTip = false;
  fb::Event<>::Token coinSubscription = 0;  // this panel's handler on the wallet's change event while shown
};
