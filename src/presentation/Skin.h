#pragma once
#include <cstdint>
#include <span>

#include "platform/loop/Event.h"
#include "platform/object/Component.h"

// What kind of widget a styled element is.
enum class UIType : int32_t { Sprite = 0, Text = 1 };
// For a picture: which picture of the skin it shows.
enum class SpriteType : int32_t { PlayButton = 0, Coin = 1 };
// For a text: which colour of the skin it takes.
enum class ColorType : int32_t { PlayButton = 0 };

inline std::span<const char* const> enumNames(UIType) {
  static constexpr const char* kNames[] = {"Sprite", "Text"};
  return kNames;
}
inline std::span<const char* const> enumNames(SpriteType) {
  static constexpr const char* kNames[] = {"PlayButton", "Coin"};
  return kNames;
}
inline std::span<const char* const> enumNames(ColorType) {
  static constexpr const char* kNames[] = {"PlayButton"};
  return kNames;
}

// An interface element styled by the selected skin: an image takes one of the skin's
// pictures at its native size, a text the skin's colour. Applied at start and again on
// every change of the selection.
class Skin : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Skin>& type);
  UIType uiType = UIType::Sprite;                  // whether the element is a picture or a text
  SpriteType spriteType = SpriteType::PlayButton;  // for a picture: which picture of the skin it shows
  ColorType colorType = ColorType::PlayButton;     // for a text: which colour of the skin it takes

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void OnChange();
  void ChangeSprite();
  void ChangeTextColor();

  fb::Event<>::Token subscription = 0;  // this element's handler on the skin change event
};
