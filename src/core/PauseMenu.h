#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// Pausing a run: the HUD's pause button, a key in the window or the window losing the focus
// stop the game's clock (and with it the beam, the hazards and every sound) and show the
// pause panel, whose buttons resume the run or restart it from the title screen. It sits
// beside the game manager, which is always on show, so the window can reach it whatever
// screen is up; a pause is only taken while the HUD is up and the run is not over.
class PauseMenu : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<PauseMenu>& type);
  fb::Ref<fb::SceneObject> panel;  // the pause panel, hidden until paused
  fb::Ref<fb::SceneObject> hud;    // the in-play panel: no pause without it

  // The HUD's pause button.
  void Pause();
  // The panel's resume button.
  void Resume();
  // The panel's restart button: the scene again, onto the title screen.
  void Restart();
  bool IsPaused() const { return paused_; }

  void onCreate() override;
  void onDestroy() override;

 private:
  bool CanPause() const;
  void Show(bool shown);

  bool paused_ = false;     // the game is held by this menu
  bool listening_ = false;  // this menu answers the pause requests
};
