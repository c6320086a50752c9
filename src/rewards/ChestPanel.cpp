#include "rewards/ChestPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"
#include "progress/CoinManager.h"
#include "rewards/ChestUI.h"

void ChestPanel::onShow() {
  // The room is built once: showing the panel again must not deal the prizes again.
  if (prepared) return;
  prepared = true;
  PreparePosition();
  SetPrize();
  SetDefault();
}

void ChestPanel::PreparePosition() {
  for (size_t i = 0; i < chests.size(); ++i) {
    if (bestPrizeCount > 0) {
      --bestPrizeCount;
      positions.push_back(1);
    } else {
      positions.push_back(0);
    }
  }
  // Sorting by fresh random identifiers gives every order the same chance.
  fb::Random& random = engine().random();
  std::vector<std::pair<std::string, int>> keyed;
  keyed.reserve(positions.size());
  for (int p : positions) keyed.emplace_back(random.newGuid(), p);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].second;
}

void ChestPanel::SetPrize() {
  const size_t count = std::min(positions.size(), chests.size());
  for (size_t i = 0; i < count; ++i) {
    if (ChestUI* c = chests[i].get()) c->SetPrize(positions[i], this);
  }
}

void ChestPanel::SetDefault() {
  GameManager* game = GameManager::Instance();
  const int total = game && game->coinManager ? game->coinManager->GetTotalCoin() : 0;
  if (fb::Text* t = coinText.get()) t->text = std::to_string(total);
  if (keyCount > 0) runIdle = true;
  startRoutine(RunAnimation());
}

fb::Routine ChestPanel::RunAnimation() {
  // An empty room would spin here without ever waiting.
  if (!runIdle || chests.empty()) co_return;
  for (;;) {
    // A pass once begun runs to its end; the flag is only looked at between passes.
    for (size_t i = 0; i < chests.size(); ++i) {
      if (ChestUI* c = chests[i].get()) c->RunAnimation(ChestUI::AnimationState::Idle);
      co_await fb::Wait{kNudgeStep};
    }
    if (!runIdle) co_return;
  }
}

void ChestPanel::ChooseChest(int index) {
  if (index < 0 || static_cast<size_t>(index) >= chests.size()) return;
  ChestUI* chosen = chests[index].get();
  if (!chosen || chosen->IsOpenned()) return;
  // Two chests pressed within one frame get in before the lock: the second finds no key
  // and must neither spend one nor open anything.
  if (keyCount <= 0) return;
  --keyCount;
  if (GameManager* game = GameManager::Instance(); game && game->soundManager) {
    game->soundManager->Play("ChestOpen");
    game->soundManager->Play("KeySpent");
  }
  chosen->RunAnimation(ChestUI::AnimationState::Open);
  chosen->startRoutine(chosen->ShowPrize());
  runIdle = false;
  startRoutine(ChangeInteractable(false, 0));
  // Keys go from the end of the row towards its start.
  if (static_cast<size_t>(keyCount) < keys.size()) {
    if (fb::SceneObject* key = keys[keyCount].get()) SetKeyState(*key, 1);
  }
  // The last closed chest ends the room even with keys to spare: a room with more keys than
  // chests (after the additional keys) would otherwise wait for a choice that cannot come.
  if (AllChestsUnlocked()) {
    startRoutine(Replay(kEndAfterLastChest));
  } else if (keyCount > 0) {
    startRoutine(ChangeInteractable(true, kRelockAfter));
  } else {
    startRoutine(KeysFade(0, kKeysFadeTime));
    startRoutine(SetKeysScaleDefault(kOfferAfter));
    startRoutine(ChangeActive(kOfferAfter, keysContainer, false));
    startRoutine(ChangeActive(kOfferAfter, additionalKeyButton, true));
    startRoutine(ChangeActive(kOfferAfter, noThanksButton, true));
  }
}

bool ChestPanel::AllChestsUnlocked() const {
  size_t opened = 0;
  for (const fb::Ref<ChestUI>& c : chests)
    if (c && c->IsOpenned()) ++opened;
  return opened == chests.size();
}

void ChestPanel::NoThanks() { startRoutine(Replay(0)); }

void ChestPanel::CallbackHandler() {
  startRoutine(ChangeActive(0, keysContainer, true));
  startRoutine(ChangeActive(0, additionalKeyButton, false));
  startRoutine(ChangeActive(0, noThanksButton, false));
  startRoutine(KeysFade(1, kKeysFadeTime));
  keyCount = kKeysPerGrant;
  startRoutine(ChangeInteractable(true, 0));
}

void ChestPanel::TakeAdditionalKeys() {
  if (additionalKeysTaken) return;
  additionalKeysTaken = true;
  // Should the room run dry again, the offer comes back as spent: shown, but not pressable.
  if (fb::SceneObject* o = additionalKeyButton.get()) {
    if (fb::Button* b = o->getComponent<fb::Button>()) b->interactable = false;
  }
  CallbackHandler();
}

fb::Routine ChestPanel::ChangeActive(float time, fb::Ref<fb::SceneObject> target, bool value) {
  co_await fb::Wait{time};
  if (fb::SceneObject* o = target.get()) o->setActive(value);
}

fb::Routine ChestPanel::ChangeInteractable(bool value, float time) {
  co_await fb::Wait{time};
  for (const fb::Ref<ChestUI>& c : chests) {
    if (!c) continue;
    if (fb::Button* b = c->object().getComponent<fb::Button>()) b->interactable = value;
  }
}

fb::Routine ChestPanel::SetKeysScaleDefault(float time) {
  co_await fb::Wait{time};
  for (const fb::Ref<fb::SceneObject>& k : keys) {
    fb::SceneObject* key = k.get();
    if (!key) continue;
    SetKeyState(*key, 0);
    if (fb::SceneObject* glyph = key->child(0)) glyph->setLocalScale(fb::Vec3(1.0f));
  }
}

void ChestPanel::SetKeyState(fb::SceneObject& key, int state) {
  if (fb::Animator* a = key.getComponent<fb::Animator>()) a->setInteger("state", state);
}

fb::CanvasGroup* ChestPanel::KeysGroup() const {
  fb::SceneObject* o = keysContainer.get();
  return o ? o->getComponent<fb::CanvasGroup>() : nullptr;
}

fb::Routine ChestPanel::KeysFade(float targetValue, float duration) {
  fb::CanvasGroup* group = KeysGroup();
  const float start = group ? group->alpha : targetValue;
  if (duration <= 0) {
    if (group) group->alpha = targetValue;
    co_return;
  }
  float elapsed = 0;
  while (elapsed < duration) {
    // Looked up again each frame: the group may be gone by the time the routine resumes.
    if (fb::CanvasGroup* g = KeysGroup()) g->alpha = start + (targetValue - start) * elapsed / duration;
    elapsed += engine().time().deltaTime();
    co_await fb::NextFrame{};
  }
  if (fb::CanvasGroup* g = KeysGroup()) g->alpha = targetValue;
}

fb::Routine ChestPanel::Replay(float time) {
  co_await fb::Wait{time};
  // A prize the player has seen is theirs, even when the room ends before its coins land.
  // The room's last payments and its end are saved as one: a kill between them must not
  // leave half the prizes paid.
  {
    fb::SettingsStore::Group together(engine().settings());
    for (const fb::Ref<ChestUI>& c : chests)
      if (ChestUI* chest = c.get()) chest->PayPrize();
    engine().settings().setInt("Key", 0);
  }
  if (GameManager* game = GameManager::Instance()) game->SetState(GameState::Replay);
}

void ChestPanel::describe(fb::TypeBuilder<ChestPanel>& type) {
  type.name("ChestPanel")
      .field("chests", &ChestPanel::chests)
      .field("keys", &ChestPanel::keys)
      .field("keysContainer", &ChestPanel::keysContainer)
      .field("noThanksButton", &ChestPanel::noThanksButton)
      .field("additionalKeyButton", &ChestPanel::additionalKeyButton)
      .field("spreadTarget", &ChestPanel::spreadTarget)
      .field("coinText", &ChestPanel::coinText)
      .field("bestPrizeCount", &ChestPanel::bestPrizeCount, fb::FieldRange{0.0, 1000.0})
      .field("positions", &ChestPanel::positions)
      .field("runIdle", &ChestPanel::runIdle)
      .field("keyCount", &ChestPanel::keyCount, fb::FieldRange{0.0, 1000.0})
      // CallbackHandler is left out on purpose: a button bound to it straight would grant keys
      // without end. The additional-key button goes through TakeAdditionalKeys.
      .method("NoThanks", &ChestPanel::NoThanks)
      .method("SetDefault", &ChestPanel::SetDefault)
      .method("TakeAdditionalKeys", &ChestPanel::TakeAdditionalKeys);
}
