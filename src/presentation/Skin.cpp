/*
 * Dresses one image or text from the selected skin. Creation subscribes to the change event, start
 * applies the skin once, and each later raise takes the same path: uiType picks the picture or the
 * colour branch, which looks the selection up afresh and writes it to the component on the same
 * object. With no manager, no valid selection or no matching component, the element keeps the look
 * it has.
 */
#include "presentation/Skin.h"

#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SkinManager.h"

void Skin::onCreate() {
  subscription = SkinManager::OnChange.subscribe([this] { OnChange(); }, this);
}

// An element created after the manager's first raise has missed it, so the skin is applied here as
// well.
void Skin::onStart() { OnChange(); }

// The handler captures this and the event is static, so it must be removed before the element
// goes.
void Skin::onDestroy() {
  if (subscription == 0) return;
  SkinManager::OnChange.unsubscribe(subscription);
  subscription = 0;
}

void Skin::OnChange() {
  switch (uiType) {
    case UIType::Text:
      ChangeTextColor();
      break;
    case UIType::Sprite:
      ChangeSprite();
      break;
  }
}

void Skin::ChangeSprite() {
  SkinManager* manager = SkinManager::Instance();
  const SkinData* skin = manager ? manager->SelectedSkin() : nullptr;
  fb::Image* image = object().getComponent<fb::Image>();
  if (!skin || !image) return;
  switch (spriteType) {
    case SpriteType::PlayButton:
      image->sprite = skin->playButton;
      break;
    case SpriteType::Coin:
      image->sprite = skin->coin;
      break;
  }
  // The element keeps the size the scene gave it: a skin swaps the picture, not the layout
  // (a prize's coins and the room's coin icon are sized to their place).
}

void Skin::ChangeTextColor() {
  SkinManager* manager = SkinManager::Instance();
  const SkinData* skin = manager ? manager->SelectedSkin() : nullptr;
  fb::Text* text = object().getComponent<fb::Text>();
  if (!skin || !text) return;
  if (colorType == ColorType::PlayButton) text->color = skin->playButtonColor;
}

void Skin::describe(fb::TypeBuilder<Skin>& type) {
  type.name("Skin")
      .field("uiType", &Skin::uiType)
      .field("spriteType", &Skin::spriteType)
      .field("colorType", &Skin::colorType);
}
