#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ShopPanel;

// One cell of the shop's grid: its button selects the item shown in it.
class ShopSlot : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ShopSlot>& type);

  fb::Ref<ShopPanel> panel;  // the shop this slot belongs to
  // Its place in the grid; the item it shows is the one at the same place in the kind shown.
  int index = 0;
  fb::Ref<fb::Image> picture;  // shows the item
  fb::Ref<fb::Text> nameText;  // shows the item's name
  // The price, or "OWNED" / "EQUIPPED".
  fb::Ref<fb::Text> priceText;
  // Lit while its item is the one selected.
  fb::Ref<fb::Image> frame;

  // The button's action.
  void Select();
};
