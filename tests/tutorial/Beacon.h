#pragma once
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class Collider;
class SceneObject;
}  // namespace fb

// A warning light beside the track: it blinks its lamp a number of times, then leaves a
// marker where it stands. The character running into it makes it start over.
class Beacon : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Beacon>& type);

  fb::Ref<fb::SceneObject> lamp;  // shown and hidden in turn
  float interval = 0.5f;          // seconds between two changes of the lamp
  int flashes = 3;
  fb::Prefab marker;  // left behind once the flashes are done

  void Restart();
  void SetInterval(float seconds);

  void onStart() override;
  void onTriggerBegin(fb::Collider& other) override;

 private:
  fb::Routine Blink();
  int flashed_ = 0;
};
