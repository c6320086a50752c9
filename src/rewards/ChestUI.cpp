#include "rewards/ChestUI.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "presentation/SoundManager.h"
#include "progress/CoinManager.h"
#include "rewards/ChestPanel.h"
#include "rewards/Prize.h"

void ChestUI::RunAnimation(AnimationState state) {
  switch (state) {
    case AnimationState::Open:
      isOpenned = true;
      SetAnimatorState(state);
      break;
    case AnimationState::Idle:
      if (isOpenned) return;
      SetAnimatorState(state);
      startRoutine(StopAnimation());
      break;
    case AnimationState::Stop:
      // Also on an opened chest: a nudge's stop may fall due after the chest was opened.
      SetAnimatorState(state);
      break;
  }
}

void ChestUI::SetAnimatorState(AnimationState state) {
  if (fb::Animator* a = animator.get()) a->setInteger("state", static_cast<int>(state));
}

fb::Routine ChestUI::StopAnimation() {
  co_await fb::Wait{kStopAfter};
  RunAnimation(AnimationState::Stop);
}

void ChestUI::SetPrize(int index, ChestPanel* room) {
  const PrizeType wanted = index == 1 ? PrizeType::Best : PrizeType::Normal;
  parent = room;
  const auto piece =
      std::find_if(prizes.begin(), prizes.end(), [wanted](const PrizePiece& p) { return p.type == wanted; });
  // The data must give each chest a template of every type it can be dealt; a chest without
  // one stays empty rather than taking a prize of the wrong kind.
  if (piece == prizes.end() || !piece->prefab) return;
  fb::SceneObject* copy = scene().instantiate(*piece->prefab.root, object().position(), fb::identityRotation());
  if (!copy) return;
  copy->setParent(container.get(), true);
  copy->setActive(false);
  prize = copy;
  // The best prize sprays no coins, so its spreader gets no target.
  if (wanted != PrizeType::Normal || !room) return;
  if (Prize* p = copy->getComponent<Prize>()) p->SetSpreadTarget(room->spreadTarget.get());
}

void ChestUI::Chose() { startRoutine(ShowPrize()); }

void ChestUI::ChooseThisChest() {
  ChestPanel* room = parent ? parent.get() : object().getComponentInParent<ChestPanel>();
  if (!room) return;
  for (size_t i = 0; i < room->chests.size(); ++i) {
    if (room->chests[i].get() == this) {
      room->ChooseChest(static_cast<int>(i));
      return;
    }
  }
}

fb::Routine ChestUI::ShowPrize() {
  co_await fb::Wait{kRevealAfter};
  if (fb::SceneObject* c = chest.get()) c->setActive(false);
  if (fb::SceneObject* p = prize.get()) {
    p->setActive(true);
    const Prize* shown = p->getComponent<Prize>();
    GameManager* game = GameManager::Instance();
    if (shown && shown->type == PrizeType::Best && game && game->soundManager)
      game->soundManager->PlayOverMusic("BestPrize");
  }
  startRoutine(UpdateCoinText());
}

fb::Routine ChestUI::UpdateCoinText() {
  co_await fb::Wait{kBankAfter};
  PayPrize();
  if (ChestPanel* room = parent.get()) room->SetDefault();
}

bool ChestUI::PrizeRevealed() const {
  const fb::SceneObject* p = prize.get();
  return p && p->activeSelf();
}

void ChestUI::PayPrize() {
  if (prizePaid || !PrizeRevealed()) return;
  prizePaid = true;
  GameManager* game = GameManager::Instance();
  const Prize* paid = prize->getComponent<Prize>();
  if (paid && game && game->coinManager) game->coinManager->UpdateCoin(paid->coin);
}

void ChestUI::describe(fb::TypeBuilder<ChestUI>& type) {
  type.name("ChestUI")
      .field("prizes", &ChestUI::prizes)
      .field("animator", &ChestUI::animator)
      .field("container", &ChestUI::container)
      .field("chest", &ChestUI::chest)
      .field("prize", &ChestUI::prize)
      .field("parent", &ChestUI::parent)
      .field("isOpenned", &ChestUI::isOpenned)
      // Chose is not offered to buttons: it reveals a prize without spending a key.
      .method("ChooseThisChest", &ChestUI::ChooseThisChest);
}
