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
  float DesDuration = 0.0f;      // seconds the hint stays
  fb::Ref<fb::SceneObject> tip;  // the hint to show
  // A hint hung over the track lies between the following camera and the runner once the
  // runner is under it, and would hide the very character it teaches; so it goes as the
  // runner arrives. Negative: only the timer ends it.
  float reachDistance = 1.5f;

  void onUpdate() override;

 private:
  bool RunnerHasReached() const;

  float desTimer = 0.0f;   // seconds since the hint was shown
  bool once_dude = false;  // the hint has been shown
  bool reached = false;    // the character has reached the hint's place; the hint goes
};
