/*
 * Turns a stored integer into a two-state switch and its look. The settings store holds the only
 * copy of the state: Toggle writes it, then ShowState reads it back through IsOn, as it does on
 * every show.
 */
#include "core/SettingSwitch.h"

#include "core/GameManager.h"
#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"

// Any stored value but 0 counts as on. A switch without a key reads as on, and Toggle leaves it
// so.
bool SettingSwitch::IsOn() const { return key.empty() || engine().settings().getInt(key, defaultOn ? 1 : 0) != 0; }

void SettingSwitch::onShow() { ShowState(); }

void SettingSwitch::Toggle() {
  if (key.empty()) return;
  engine().settings().setInt(key, IsOn() ? 0 : 1);
  ShowState();
  // Runs after the write, so that the sound manager finds the new value.
  GameManager* game = GameManager::Instance();
  if (game && game->soundManager) game->soundManager->ApplySettings();
}

void SettingSwitch::ShowState() {
  const bool on = IsOn();
  if (fb::Image* image = track.get()) image->color = on ? onColor : offColor;
  // With a travel of 50 the knob sits at x = 50 when on and -50 when off.
  if (fb::RectTransform* rect = knob.get()) rect->anchoredPosition.x = on ? knobTravel : -knobTravel;
  if (fb::Text* text = stateText.get()) text->setKey(on ? "settings.on" : "settings.off");
}

void SettingSwitch::describe(fb::TypeBuilder<SettingSwitch>& type) {
  type.name("SettingSwitch")
      .field("key", &SettingSwitch::key)
      .field("defaultOn", &SettingSwitch::defaultOn)
      .field("track", &SettingSwitch::track)
      .field("knob", &SettingSwitch::knob)
      .field("stateText", &SettingSwitch::stateText)
      .field("onColor", &SettingSwitch::onColor)
      .field("offColor", &SettingSwitch::offColor)
      .field("knobTravel", &SettingSwitch::knobTravel)
      .method("Toggle", &SettingSwitch::Toggle);
}
