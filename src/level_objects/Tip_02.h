#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// A hint shown from the first frame of play for DesDuration seconds, or until the runner
// has come within reachDistance of it down the track, whichever is first.
class Tip_02 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Tip_02>& type);
  float DesDuration = 0.0f;
  fb::Ref<fb::SceneObject> tip;
  // A hint hung over the track lies between the following camera and the runner once the
  // runner is under it, and would hide the very character it teaches; so it goes as the
  // runner arrives. Negative: only the timer ends it.
  float reachDistance = 1.5f;

  void onUpdate() override;

 private:
  bool RunnerHasReached() const;

  float desTimer = 0.0f;
  bool once_dude = false;
  bool reached = false;
};
