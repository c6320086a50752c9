#pragma once
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class CanvasGroup;
class SceneObject;
class Text;
}  // namespace fb
class ChestUI;

// The chest room: three keys to spend, one per chest opened, each chest revealing a prize of
// coins that flies to the room's counter and goes into the wallet. Out of keys with chests
// still closed, it offers more keys or a way out; it ends by replaying the game scene.
// It builds itself the first time its panel is shown.
class ChestPanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ChestPanel>& type);
  // The room's pace: one chest nudged every kNudgeStep; after a choice the chests take
  // presses again after kRelockAfter and the keys fade over kKeysFadeTime; the room ends
  // kEndAfterLastChest after the last choice, and an offer of more keys comes kOfferAfter
  // after they run out.
  static constexpr double kNudgeStep = 0.15;
  static constexpr int kKeysPerGrant = 3;
  static constexpr float kRelockAfter = 0.5f;
  static constexpr float kEndAfterLastChest = 2.5f;
  static constexpr float kKeysFadeTime = 0.5f;
  static constexpr float kOfferAfter = 1.0f;
  // A chest's place in this list is its number.
  std::vector<fb::Ref<ChestUI>> chests;
  // Spent from the end of the list; each has an animator with the integer "state" (1 spent)
  // and a first child whose scale a spent animation may change.
  std::vector<fb::Ref<fb::SceneObject>> keys;
  // Carries the group opacity that fades the key icons.
  fb::Ref<fb::SceneObject> keysContainer;
  fb::Ref<fb::SceneObject> noThanksButton;       // declines more keys and ends the room
  fb::Ref<fb::SceneObject> additionalKeyButton;  // offers more keys once they run out
  // The coin icon by the counter, where the coins of normal prizes fly.
  fb::Ref<fb::SceneObject> spreadTarget;
  fb::Ref<fb::Text> coinText;  // shows the wallet total
  // Used up while the prizes are placed.
  int bestPrizeCount = 1;
  // After placement, one entry per chest: 1 the best prize, 0 a normal one.
  std::vector<int> positions;
  bool runIdle = true;  // the idle nudging of the closed chests goes on
  int keyCount = 3;     // keys left to open chests with

  // The action of the chest at index: spends a key and opens it.
  void ChooseChest(int index);
  void NoThanks();
  // Refreshes the counter and, while keys are left, brings the idle nudging back.
  void SetDefault();
  // Three fresh keys, and the offer of more taken away.
  void CallbackHandler();
  // The additional-key button's action: the offer, taken at most once per room.
  void TakeAdditionalKeys();
  bool AdditionalKeysTaken() const { return additionalKeysTaken; }

  void onShow() override;

 private:
  void PreparePosition();
  void SetPrize();
  bool AllChestsUnlocked() const;
  void SetKeyState(fb::SceneObject& key, int state);
  fb::CanvasGroup* KeysGroup() const;

  fb::Routine RunAnimation();
  fb::Routine ChangeActive(float time, fb::Ref<fb::SceneObject> target, bool value);
  fb::Routine ChangeInteractable(bool value, float time);
  fb::Routine SetKeysScaleDefault(float time);
  fb::Routine KeysFade(float targetValue, float duration);
  fb::Routine Replay(float time);

  bool prepared = false;             // the prizes have been placed, on the first show
  bool additionalKeysTaken = false;  // the offer of more keys has been taken in this room
};
