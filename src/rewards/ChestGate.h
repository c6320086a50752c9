#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
}
class Player;

// The end of a bonus level, in place of its finish line: the run ends as at the finish
// (second camera, win pose, laser off, state Completed, success pulse), the progress is
// saved once, at the crossing, and the chest room comes up after `delay` seconds instead of
// the level-complete screen. Saving here, and only here, is what keeps a bonus level to
// one chest room: the room's replay, a retry or a restart all find the session moved on.
class ChestGate : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ChestGate>& type);
  fb::Ref<fb::SceneObject> part;  // the effect shown at the crossing; optional
  float delay = 2.0f;             // seconds from the crossing to the chest room

  // Opens the room for good: saves the progress and asks for the chest panel. Does nothing
  // the second time.
  void OpenChestRoom();
  bool IsOpened() const { return once; }

  void onStart() override;
  void onTriggerBegin(fb::Collider& other) override;

 private:
  fb::Routine ReplayWithoutRoom();

  bool once = false;  // the gate has been crossed
};
