#pragma once
#include "platform/object/Component.h"
#include "platform/object/Routine.h"

// The player's settings, opened from the gear on the home panel: switches for sound, music
// and vibration (each a SettingSwitch) and a close button. It sits over the home panel and
// takes every press while shown, so nothing under it, least of all the play button, can be
// pressed through it. Opening and closing play its "Open" and "Close" animation states.
class SettingsPanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<SettingsPanel>& type);
  // The gear's action; only while the home panel is on show and not fading out.
  void Open();
  // The close button's action, and a press beside the card.
  void Close();

  void onShow() override;

 private:
  fb::Routine HideAfter(float seconds);
  void SetInteractable(bool on);
};
