#include "rewards/Prize.h"

#include <string>

#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "rewards/SpreadCollectable.h"

void Prize::SetSpreadTarget(fb::SceneObject* target) {
  if (SpreadCollectable* s = spreadCollectable.get()) s->targetObject = target;
}

// The prize waits hidden in its chest until the reveal, so this runs at the reveal.
void Prize::onStart() {
  if (type != ChestUI::PrizeType::Normal) return;
  coin = engine().random().range(minRange, maxRange);
  if (fb::Text* t = coinText.get()) t->text = std::to_string(coin);
  if (SpreadCollectable* s = spreadCollectable.get()) s->Spawn();
}

namespace {

constexpr fb::FieldRange kPrizeRange{0.0, 1000000.0};

}  // namespace

void Prize::describe(fb::TypeBuilder<Prize>& type) {
  // In scene data "type" names the component itself, so the prize's kind goes by prizeType.
  type.name("Prize")
      .field("prizeType", &Prize::type)
      .field("spreadCollectable", &Prize::spreadCollectable)
      .field("coinText", &Prize::coinText)
      // A prize goes into the wallet; this many chests could never overflow it.
      .field("minRange", &Prize::minRange, kPrizeRange)
      .field("maxRange", &Prize::maxRange, kPrizeRange)
      .field("coin", &Prize::coin, kPrizeRange);
}
