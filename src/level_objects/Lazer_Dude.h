#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// Marks a laser part in the scene data; it keeps what it was aimed at and does nothing else.
class Lazer_Dude : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Lazer_Dude>& type);
  fb::Ref<fb::SceneObject> hit;  // set in the scene; nothing reads it
};
