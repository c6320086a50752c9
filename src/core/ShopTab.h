#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "presentation/OutfitKind.h"

class ShopPanel;

// A tab of the shop: its button shows one kind of outfit in the grid.
class ShopTab : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ShopTab>& type);

  fb::Ref<ShopPanel> panel;            // the shop this tab switches
  OutfitKind kind = OutfitKind::Body;  // the kind of item the tab shows

  // The button's action.
  void Show();
};
