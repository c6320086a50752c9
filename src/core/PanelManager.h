#pragma once
#include <vector>

#include "core/Panels.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
}

// The one place that swaps the game's screens. Every change runs in a timed routine of its
// own, so a caller never waits and even a change without delay lands on the next frame.
class PanelManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<PanelManager>& type);
  fb::Ref<fb::SceneObject> homePanel;           // the title screen
  fb::Ref<fb::SceneObject> hudPanel;            // the in-play screen (coins, level numbers, progress bar)
  fb::Ref<fb::SceneObject> levelCompletePanel;  // the level-complete screen
  fb::Ref<fb::SceneObject> gameOverPanel;       // the game-over screen
  fb::Ref<fb::SceneObject> chestPanel;          // the chest room

  // Shows (state true) or hides the panel after delay seconds; returns at once.
  void ChangeState(Panels panel, bool state, float delay);

  void onShow() override;

 private:
  struct Request {
    Panels panel;  // which screen to change
    bool state;    // true to show it, false to hide it
    float delay;   // seconds to wait before the change
  };

  fb::Ref<fb::SceneObject> FindPanel(Panels panel) const;
  // `which` only names the panel in the trace.
  fb::Routine _ChangeState(fb::Ref<fb::SceneObject> panel, bool state, float delay, Panels which);

  // Requests made while the scene is still being created (the game manager asks at its
  // creation, before this component is live) start as soon as it is.
  std::vector<Request> early;
  bool shownOnce = false;  // the panel has been shown once; later shows do not start it again
};
