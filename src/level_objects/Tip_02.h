#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// A hint shown from the first frame of play for DesDuration seconds.
class Tip_02 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Tip_02>& type);
  float DesDuration = 0.0f;
  fb::Ref<fb::SceneObject> tip;

  void onUpdate() override;

 private:
  float desTimer = 0.0f;
  bool once_dude = false;
};
