/*
 * Passes a press on a grid cell to the shop as the cell's index; the shop checks the range and
 * redraws, and a cell without a shop does nothing.
 */
#include "core/ShopSlot.h"

#include "core/ShopPanel.h"
#include "platform/object/TypeBuilder.h"

void ShopSlot::describe(fb::TypeBuilder<ShopSlot>& type) {
  type.name("ShopSlot")
      .field("panel", &ShopSlot::panel)
      .field("index", &ShopSlot::index)
      .field("picture", &ShopSlot::picture)
      .field("nameText", &ShopSlot::nameText)
      .field("priceText", &ShopSlot::priceText)
      .field("frame", &ShopSlot::frame)
      .method("Select", &ShopSlot::Select);
}

void ShopSlot::Select() {
  if (ShopPanel* shop = panel.get()) shop->Select(index);
}
