/*
 * Binds the screen components to the engine's type registry by string name, so that a type, its
 * fields and its button actions can be reached by name. Each add call opens an entry for one
 * class, and the calls chained to it pair a name with a member pointer. The function only fills
 * the registry: it creates no screen and reads no game state.
 */
#include "core/ScreenTypes.h"

#include "core/GameOverPanel.h"
#include "core/HUDPanel.h"
#include "core/HomePanel.h"
#include "core/LevelCompletePanel.h"
#include "core/PauseMenu.h"
#include "core/SettingSwitch.h"
#include "core/SettingsPanel.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LevelSlider.h"
#include "rewards/SpreadCollectable.h"

// Names are plain strings, separate from the members they stand for: renaming a C++ member leaves
// its registered name as it was, and the compiler cannot tell when a string is misspelt.
void registerScreenTypes(fb::Engine& engine) {
  fb::TypeRegistry& types = engine.types();
  types.add<HomePanel>("HomePanel")
      .field("title", &HomePanel::title)
      .field("button", &HomePanel::button)
      .method("Play", &HomePanel::Play);
  // Fields only: no action of this panel is bound to a name here.
  types.add<HUDPanel>("HUDPanel")
      .field("coinText", &HUDPanel::coinText)
      .field("currentLevelText", &HUDPanel::currentLevelText)
      .field("nextLevelText", &HUDPanel::nextLevelText)
      .field("tip", &HUDPanel::tip);
  types.add<GameOverPanel>("GameOverPanel")
      .field("TryAgainText", &GameOverPanel::TryAgainText)
      .field("replayButton", &GameOverPanel::replayButton)
      .method("Replay", &GameOverPanel::Replay);
  types.add<LevelCompletePanel>("LevelCompletePanel")
      .field("levelCompleteText", &LevelCompletePanel::levelCompleteText)
      .field("replayButton", &LevelCompletePanel::replayButton)
      .field("levelCollectable", &LevelCompletePanel::levelCollectable)
      .field("totalCoinText", &LevelCompletePanel::totalCoinText)
      .field("levelCoinText", &LevelCompletePanel::levelCoinText)
      .field("spreadCollectable", &LevelCompletePanel::spreadCollectable)
      .method("Replay", &LevelCompletePanel::Replay);
  types.add<PauseMenu>("PauseMenu")
      .field("panel", &PauseMenu::panel)
      .field("hud", &PauseMenu::hud)
      .method("Pause", &PauseMenu::Pause)
      .method("Resume", &PauseMenu::Resume)
      .method("Restart", &PauseMenu::Restart);
  // No fields, as the panel looks up its animator and canvas group on its own object.
  types.add<SettingsPanel>("SettingsPanel").method("Open", &SettingsPanel::Open).method("Close", &SettingsPanel::Close);
  // Plain values are bound in the same way as references: key is a string, and the colours and
  // travel are the switch's own data.
  types.add<SettingSwitch>("SettingSwitch")
      .field("key", &SettingSwitch::key)
      .field("track", &SettingSwitch::track)
      .field("knob", &SettingSwitch::knob)
      .field("stateText", &SettingSwitch::stateText)
      .field("onColor", &SettingSwitch::onColor)
      .field("offColor", &SettingSwitch::offColor)
      .field("knobTravel", &SettingSwitch::knobTravel)
      .method("Toggle", &SettingSwitch::Toggle);
  // The progress bar lives on the HUD, so it is registered with the screens.
  types.add<LevelSlider>("LevelSlider").field("player", &LevelSlider::player).field("fill", &LevelSlider::fill);
}
