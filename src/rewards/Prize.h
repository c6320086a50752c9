#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "rewards/ChestUI.h"

namespace fb {
class SceneObject;
class Text;
}  // namespace fb
class SpreadCollectable;

// The contents of a chest: an amount of coins and, for a normal prize, the coins flying
// out to the room's counter. A normal prize draws its amount the first time it is shown;
// the best prize pays what its template says and sprays nothing.
class Prize : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Prize>& type);
  ChestUI::PrizeType type = ChestUI::PrizeType::Normal;  // the kind of prize this template is
  fb::Ref<SpreadCollectable> spreadCollectable;          // sends the prize's coins flying
  fb::Ref<fb::Text> coinText;                            // shows the amount
  // A normal prize's amount is drawn from minRange inclusive to maxRange exclusive.
  int minRange = 0;
  int maxRange = 0;  // upper bound of a normal prize's amount, excluded
  int coin = 0;      // the amount paid: drawn for a normal prize, as set for the best one

  void SetSpreadTarget(fb::SceneObject* target);

  void onStart() override;
};
