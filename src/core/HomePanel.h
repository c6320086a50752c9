#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
}

// The title screen the game scene opens with: the title and then the play button come up,
// and the button fades the panel out and brings in the in-play panel.
class HomePanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<HomePanel>& type);
  fb::Ref<fb::SceneObject> title;   // the title, shown 0.4 s after the panel
  fb::Ref<fb::SceneObject> button;  // the play button, shown 0.8 s after the panel

  // The play button's action. The run itself starts only at the first touch on the HUD.
  void Play();

  void onShow() override;

 private:
  fb::Routine WaitAndEnable(float time, fb::Ref<fb::SceneObject> target);

  bool pressed = false;  // the play button has started the game; later presses do nothing
};
