#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class Image;
class RectTransform;
class Text;
}  // namespace fb

// One on/off switch of the settings panel, kept in the settings store under its own key
// (1 on, the default; 0 off). Pressing it flips the key and the switch's look, and has the
// sound manager read the switches again.
class SettingSwitch : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<SettingSwitch>& type);
  std::string key;                  // the setting this switch turns on and off (1 on, 0 off, on when never set)
  bool defaultOn = true;            // the state before the player has chosen
  fb::Ref<fb::Image> track;         // coloured by the state
  fb::Ref<fb::RectTransform> knob;  // slides to the side of the state
  fb::Ref<fb::Text> stateText;      // "ON" or "OFF"
  fb::Color onColor{0.3f, 0.8f, 0.45f, 1.0f};     // the switch's colour while on
  fb::Color offColor{0.55f, 0.58f, 0.64f, 1.0f};  // the switch's colour while off
  float knobTravel = 50.0f;                       // reference pixels either side of the track's centre

  // The switch's button action.
  void Toggle();
  bool IsOn() const;

  void onShow() override;

 private:
  void ShowState();
};
