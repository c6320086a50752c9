#pragma once
#include "platform/object/Component.h"

// Marks an ice surface in the scene data; its values are kept for the level designer only.
class Ice : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Ice>& type);
  float speed = 0.0f;  // set in the scene; nothing reads it
  bool move = false;   // set in the scene; nothing reads it
};
