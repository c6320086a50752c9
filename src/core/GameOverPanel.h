#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
}

// The screen after a death: the message, then the retry button, and the failure reported
// with the level's coins.
class GameOverPanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<GameOverPanel>& type);
  fb::Ref<fb::SceneObject> TryAgainText;  // the game-over message, hidden until the panel shows it on the next frame
  fb::Ref<fb::SceneObject> replayButton;  // the retry button, which reloads the scene onto the title screen

  // The retry button's action: the scene reloads onto the title screen.
  void Replay();

  void onShow() override;

 private:
  fb::Routine WaitAndEnable(float time, fb::Ref<fb::SceneObject> target);
};
