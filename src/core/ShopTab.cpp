/*
 * Passes the tab's stored kind to its shop panel on Show, and does nothing while panel is unset.
 */
#include "core/ShopTab.h"

#include "core/ShopPanel.h"
#include "platform/object/TypeBuilder.h"

void ShopTab::describe(fb::TypeBuilder<ShopTab>& type) {
  type.name("ShopTab").field("panel", &ShopTab::panel).field("kind", &ShopTab::kind).method("Show", &ShopTab::Show);
}

void ShopTab::Show() {
  if (ShopPanel* shop = panel.get()) shop->ShowKind(kind);
}
