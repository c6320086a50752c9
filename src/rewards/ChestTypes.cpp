#include "rewards/ChestTypes.h"

#include "platform/anim/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Text.h"
#include "rewards/ChestGate.h"
#include "rewards/ChestPanel.h"
#include "rewards/ChestUI.h"
#include "rewards/Prize.h"
#include "rewards/SpreadCollectable.h"

namespace {

constexpr fb::FieldRange kPrizeRange{0.0, 1000000.0};

}  // namespace

void registerChestTypes(fb::Engine& engine) {
  fb::TypeRegistry& types = engine.types();
  types.add<ChestPanel>("ChestPanel")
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
  types.add<ChestUI>("ChestUI")
      .field("prizes", &ChestUI::prizes)
      .field("animator", &ChestUI::animator)
      .field("container", &ChestUI::container)
      .field("chest", &ChestUI::chest)
      .field("prize", &ChestUI::prize)
      .field("parent", &ChestUI::parent)
      .field("isOpenned", &ChestUI::isOpenned)
      // Chose is not offered to buttons: it reveals a prize without spending a key.
      .method("ChooseThisChest", &ChestUI::ChooseThisChest);
  // In scene data "type" names the component itself, so the prize's kind goes by prizeType.
  types.add<Prize>("Prize")
      .field("prizeType", &Prize::type)
      .field("spreadCollectable", &Prize::spreadCollectable)
      .field("coinText", &Prize::coinText)
      // A prize goes into the wallet; this many chests could never overflow it.
      .field("minRange", &Prize::minRange, kPrizeRange)
      .field("maxRange", &Prize::maxRange, kPrizeRange)
      .field("coin", &Prize::coin, kPrizeRange);
  types.add<ChestGate>("ChestGate").field("part", &ChestGate::part).field("delay", &ChestGate::delay);
}
