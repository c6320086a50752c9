#include "rewards/Prize.h"

#include <string>

#include "platform/loop/Engine.h"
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
